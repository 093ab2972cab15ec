/*
 * Runs one entry of the avatar picker. A click on a built-in entry writes its number straight into
 * Modules, while a click on the upload entry merely opens the gallery; the result comes back later
 * through the picker's events, which are attached between OnEnable and OnDisable. OnImageLoad then
 * starts LoadImage, which reads, decodes and scales the file, and Modules changes once that has
 * worked. The shared value useMyAvatar tells which kind of avatar is in force: 1 for the picked
 * picture, 0 for a built-in one.
 */
#include "ranking/avatar_choose.h"

#include <algorithm>
#include <utility>

#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/image/background_picture.h"
#include "platform/image/image_codec.h"
#include "platform/image/image_transform.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/image.h"
#include "ranking/ranking_scene.h"
#include "ranking/server_request.h"
#include "scene/game_manager.h"
#include "state/modules.h"

namespace pp {
namespace {

// Seconds between looks at the picture file being read.
constexpr float kFileLookPeriod = 0.1f;

}  // namespace

PP_DEFINE_COMPONENT(AvatarChoose)

void AvatarChoose::NumberEntry(GameObject& entry, int n) {
  auto* choose = entry.GetComponent<AvatarChoose>();
  if (!choose) return LogMissing("avatar grid", "an AvatarChoose on the avatar grid's template");
  choose->typeAvatar = TypeAvatar::Choose;
  choose->indexAvatar = n;
}

void AvatarChoose::Describe(ClassBuilder<AvatarChoose>& c) {
  c.Field("typeAvatar", &AvatarChoose::typeAvatar);
  c.Field("indexAvatar", &AvatarChoose::indexAvatar);
  c.Field("selectedMark", &AvatarChoose::selectedMark).Required();
  c.Op("ButAvatarClick", &AvatarChoose::ButAvatarClick);
  c.Op("HideAllSelected", &AvatarChoose::HideAllSelected);
  c.Op("OnImageSelect", &AvatarChoose::OnImageSelect);
  c.Op("OnVideoSelect", &AvatarChoose::OnVideoSelect);
  c.Op("OnError", &AvatarChoose::OnError);
  c.Op("OnCancel", &AvatarChoose::OnCancel);
}

void AvatarChoose::OnEnable() {
  // Built-in entries leave the picker alone, so gallery permissions are asked for when an upload
  // entry is shown.
  if (typeAvatar != TypeAvatar::Upload) return;
  Subscribe();
  if (IGalleryPicker* picker = OutsideService(&Services::gallery)) picker->CheckPermissions();
}

void AvatarChoose::OnDisable() {
  if (typeAvatar == TypeAvatar::Upload) Unsubscribe();
}

void AvatarChoose::Subscribe() {
  IGalleryPicker* picker = OutsideService(&Services::gallery);
  if (!picker) return LogMissing(*this, "a gallery picker among the outside services");
  // The first id stands for all five: nonzero means the set is attached, so a second call adds no
  // duplicate handlers.
  if (handlers_.value[0] != 0) return;
  // The handlers capture this entry by raw pointer, so they have to be detached before it goes;
  // the ids are stored in the order Unsubscribe unpacks them.
  handlers_.value = {
      picker->OnImageSelect.Attach(
          [this](const std::string& path, int orientation) { OnImageSelect(path, orientation); }),
      picker->OnImageLoad.Attach([this](const std::string& path, const TexturePtr& tex,
                                        int orientation) { OnImageLoad(path, tex, orientation); }),
      picker->OnVideoSelect.Attach([this](const std::string& path) { OnVideoSelect(path); }),
      picker->OnError.Attach([this](const std::string& message) { OnError(message); }),
      picker->OnCancel.Attach([this] { OnCancel(); }),
  };
}

void AvatarChoose::Unsubscribe() {
  IGalleryPicker* picker = OutsideService(&Services::gallery);
  auto& [select, load, video, error, cancel] = handlers_.value;
  if (picker) {
    picker->OnImageSelect.Detach(select);
    picker->OnImageLoad.Detach(load);
    picker->OnVideoSelect.Detach(video);
    picker->OnError.Detach(error);
    picker->OnCancel.Detach(cancel);
  }
  // Cleared even without a picker, because Subscribe refuses to attach while the first id is
  // nonzero.
  handlers_.value = {};
}

void AvatarChoose::HideAllSelected() {
  Transform* grid = gameObject()->transform().parent();
  if (!grid) return;
  for (Transform* entry : grid->children())
    if (const auto* other = entry->gameObject()->GetComponent<AvatarChoose>())
      if (other->selectedMark) other->selectedMark->SetActive(false);
}

void AvatarChoose::ButAvatarClick() {
  // The marks go off first since this entry is among those cleared; the other order would hide the
  // mark just shown.
  HideAllSelected();
  if (GameObject* mark = Required(*this, selectedMark.get(), "selectedMark")) mark->SetActive(true);
  if (typeAvatar == TypeAvatar::Upload) {
    if (IGalleryPicker* picker = OutsideService(&Services::gallery))
      picker->BrowseImage(true, 1, 1);
    else
      LogMissing(*this, "a gallery picker among the outside services");
    // Modules stays untouched here, so cancelling the gallery or picking an unreadable file keeps
    // the avatar chosen before.
    return;
  }
  Modules::indexAvatar = indexAvatar;
  Modules::useMyAvatar = 0;
  // The gallery entry no longer shows a picked picture: back to the browse picture, on it and
  // on the grid's entry template.
  const GameManager* gm = FindGameManager(*this);
  Transform* grid = gameObject()->transform().parent();
  if (!gm || !grid) return;
  for (Transform* entry : grid->children()) {
    const auto* choose = entry->gameObject()->GetComponent<AvatarChoose>();
    const bool upload = choose && choose->typeAvatar == TypeAvatar::Upload;
    if (upload || entry->gameObject() == gm->avatarEntry.get())
      if (auto* picture = entry->gameObject()->GetComponent<Image>())
        picture->SetSprite(gm->avatarBrowse);
  }
}

void AvatarChoose::OnImageSelect(const std::string& imgPath, int /*imgOrientation*/) {
  Log("Image Location : " + imgPath);
}

void AvatarChoose::OnImageLoad(std::string imgPath, const TexturePtr& /*tex*/,
                               int /*imgOrientation*/) {
  Log("Image Location : " + imgPath);
  StartCoroutine(LoadImage(std::move(imgPath)));
}

void AvatarChoose::OnVideoSelect(const std::string& vidPath) {
  Log("Video Location : " + vidPath);
  // The game only ever asks for images; this platform has no full-screen video player.
  Log("video playback of file://" + vidPath + " is not available here");
}

void AvatarChoose::OnError(const std::string& errorMsg) {
  Log("Error : " + errorMsg);
}

void AvatarChoose::OnCancel() {
  Log("Cancel by user");
}

// The path is taken by value because the routine outlives the call that starts it, and a reference
// could dangle across co_await.
Routine AvatarChoose::LoadImage(std::string path) {
  HttpRequestPtr request = SendGet("file://" + path);
  while (!request->isDone()) co_await WaitForSeconds(kFileLookPeriod);
  if (!request->error().empty()) co_return;  // logged by the HTTP client
  // The finished request's body no longer changes, so the picture thread may read it.
  BackgroundPicturePtr job = MakePictureInBackground([request] {
    // The job holds its own reference to the request, so the bytes last until decoding ends even
    // if this routine is stopped earlier.
    TexturePtr picture = DecodeImage(request->bytes(), request->url());
    return picture ? Resize(picture) : nullptr;
  });
  while (!job->done()) co_await NextFrame();
  TexturePtr avatar = job->result();
  if (!avatar) co_return;
  // Picture and flag are set together after decoding has succeeded, so a failed load leaves both
  // as they were.
  Modules::imageAvatar = avatar;
  Modules::useMyAvatar = 1;
  if (auto* picture = GetComponent<Image>())
    picture->SetSprite(
        Sprite::Create(avatar, {0, 0, avatar->width(), avatar->height()}, Vec2{0.5f, 0.5f}));
  else
    LogMissing(*this, "an Image (the entry's picture)");
}

TexturePtr AvatarChoose::Resize(const TexturePtr& source) {
  if (!source || source->width() <= 0 || source->height() <= 0) return nullptr;
  const int w = source->width(), h = source->height();
  const auto scaled = [](int side, int other) {
    // Multiplied in 64 bits, since side * 128 passes the int range from a side of 16777216 on; the
    // limit is applied before narrowing back.
    const long long longer = static_cast<long long>(side) * kAvatarShortSide / other;
    return static_cast<int>(std::min<long long>(longer, kAvatarLongSideLimit));
  };
  // A portrait of 300 x 1000 gives 128 x 426 (128000 / 300 rounded down), a square takes the
  // second branch and gives 128 x 128, and 4000 x 100 would be 5120 wide but stops at 2048.
  const int newW = w > h ? scaled(w, h) : kAvatarShortSide;
  const int newH = w > h ? kAvatarShortSide : scaled(h, w);
  source->filter = FilterMode::Bilinear;
  TexturePtr out = ResizeBilinear(*source, newW, newH);
  if (out) out->filter = FilterMode::Bilinear;
  return out;
}

}  // namespace pp
