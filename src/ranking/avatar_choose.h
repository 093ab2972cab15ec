#pragma once
// An entry of the avatar grid: a built-in avatar (`Choose`, numbered from 1) or the entry that
// picks a gallery picture (`Upload`).
#include "platform/core/component.h"

namespace pp {

enum class TypeAvatar { Choose = 0, Upload = 1 };

class AvatarChoose : public Component {
  PP_COMPONENT(AvatarChoose)
 public:
  TypeAvatar typeAvatar = TypeAvatar::Choose;
  int indexAvatar = 0;
};

}  // namespace pp
