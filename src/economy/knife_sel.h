#pragma once
// On each knife shop entry: keeps the entry's selection outline, the preview and the icon's
// tint in line with the saved keys (owned knives white, the others black silhouettes).
#include "platform/core/component.h"

namespace pp {

class KnifeSel : public Component {
  PP_COMPONENT(KnifeSel)
 public:
  void OnEnable() override;
  void Check();
};

}  // namespace pp
