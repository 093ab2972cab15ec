#pragma once
// The banner that tells the player progress cannot be saved: shown while the saved-key store
// keeps its writes in memory only (disk full, read-only folder, I/O error), hidden again once
// they reach the disk.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class SaveNotice : public Component {
  PP_COMPONENT(SaveNotice)
 public:
  Ref<GameObject> banner;

  void Update() override;
};

}  // namespace pp
