#pragma once
// The play screen's own-rank widget: this player's rank and avatar, refreshed when the scene
// starts and after every completed level. Each refresh posts the entry first and reads the rank
// back only once the post was accepted; until an answer arrives the rank shows "???".
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class MineRankController : public Component {
  PP_COMPONENT(MineRankController)
 public:
  Ref<Image> myAvatar;
  Ref<Text> myRank;
  bool reloadIcon = false;  // whether the refresh in progress also updates the avatar

  void Start() override { CallReload(true); }

  // The refresh: "???" at once, the saved avatar when `reloadAvatar`, then the post.
  void CallReload(bool reloadAvatar);
  // The post's answer: fetches the own entry when it was accepted.
  void CallBack(bool result);
  Routine GetMyScore();
  Routine LoadMyAvatar(std::string url);
};

}  // namespace pp
