#pragma once
// The top-player widget at the head of the leaderboard: name, avatar and badge of the best
// player. It shows this player's own values until the server answers.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pp {

class Image;
class Text;

class GetInforTop1 : public Component {
  PP_COMPONENT(GetInforTop1)
 public:
  Ref<Text> nameTop;
  Ref<Image> avatarTop;
  Ref<Image> bagdeTop;

  // The placeholders (own name, avatar and badge), then the refresh.
  void Start() override;
  // Posts the entry and, once the post was accepted, asks for the best player.
  void CallReload();
  void CallBack(bool result);
  Routine GetScore();
  Routine LoadTopAvatar(std::string url);
};

}  // namespace pp
