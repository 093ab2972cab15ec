#include "ranking/avatar_choose.h"

#include "platform/core/class_builder.h"

namespace pp {

PP_DEFINE_COMPONENT(AvatarChoose)

void AvatarChoose::Describe(ClassBuilder<AvatarChoose>& c) {
  c.Field("typeAvatar", &AvatarChoose::typeAvatar);
  c.Field("indexAvatar", &AvatarChoose::indexAvatar);
}

}  // namespace pp
