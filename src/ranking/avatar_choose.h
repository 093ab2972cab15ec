#pragma once
// An entry of the avatar grid: a built-in avatar (`Choose`, numbered from 1) or the entry that
// picks a gallery picture (`Upload`). Each entry's object shows its picture and shows
// `selectedMark` while it is the chosen one; all entries are children of the game manager's
// `containAvatar`.
// A picked gallery picture becomes Modules::imageAvatar, scaled so its shorter side is 128.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/image/texture.h"
#include "platform/services/service_event.h"

namespace pp {

enum class TypeAvatar { Choose = 0, Upload = 1 };

// The side that a picture's shorter side is scaled to; the longer side is kept below
// kAvatarLongSideLimit, so a picture of extreme shape cannot ask for a huge texture.
inline constexpr int kAvatarShortSide = 128;
inline constexpr int kAvatarLongSideLimit = 2048;

class AvatarChoose : public Component {
  PP_COMPONENT(AvatarChoose)
 public:
  TypeAvatar typeAvatar = TypeAvatar::Choose;
  int indexAvatar = 0;
  Ref<GameObject> selectedMark;

  // An Upload entry listens to the gallery picker while it is enabled.
  void OnEnable() override;
  void OnDisable() override;

  void ButAvatarClick();
  // Hides the selection mark of every entry of this entry's grid, this one included.
  void HideAllSelected();

  void OnImageSelect(const std::string& imgPath, int imgOrientation);
  void OnImageLoad(std::string imgPath, const TexturePtr& tex, int imgOrientation);
  void OnVideoSelect(const std::string& vidPath);
  void OnError(const std::string& errorMsg);
  void OnCancel();
  // Reads the picture file again, scales it off the frame and makes it the player's avatar.
  Routine LoadImage(std::string path);
  // A new texture whose shorter side is 128 (the other side scaled alike, rounded down),
  // bilinear, never cropped: 1000 x 500 gives 256 x 128. A longer side beyond 2048 is squeezed
  // to 2048. nullptr for no or an empty picture.
  static TexturePtr Resize(const TexturePtr& source);
  // Makes the AvatarChoose on `entry` the built-in avatar numbered `n`; an entry without one is
  // logged once.
  static void NumberEntry(GameObject& entry, int n);

 private:
  void Subscribe();
  void Unsubscribe();
  // Handler ids with the gallery picker; a copied entry starts without any.
  Fresh<std::array<HandlerId, 5>> handlers_;
};

}  // namespace pp
