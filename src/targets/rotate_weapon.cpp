/*
 * Turns the object in proportion to frame time: at -200, a 0.02 s frame turns it by -4 degrees.
 */
#include "targets/rotate_weapon.h"

#include "platform/core/class_builder.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(RotateWeapon)

void RotateWeapon::Describe(ClassBuilder<RotateWeapon>& c) {
  c.Field("speedRotate", &RotateWeapon::speedRotate);
}

void RotateWeapon::Update() {
  transform()->Rotate(speedRotate * Time::deltaTime());
}

}  // namespace pp
