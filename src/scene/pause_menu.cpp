#include "scene/pause_menu.h"

#include <optional>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/time/game_pause.h"
#include "platform/ui/ui_system.h"
#include "scene/thrower_seam.h"

namespace pp {

namespace {
constexpr const char* kReason = "menu";
}  // namespace

PP_DEFINE_COMPONENT(PauseMenu)

void PauseMenu::Describe(ClassBuilder<PauseMenu>& c) {
  c.Field("button", &PauseMenu::button);
  c.Field("overlay", &PauseMenu::overlay);
  c.Op("Pause", &PauseMenu::Pause);
  c.Op("Resume", &PauseMenu::Resume);
}

bool PauseMenu::IsOpen() const {
  return overlay && overlay->activeSelf();
}

// A level in play whose knife nothing covers: a box that is up (failed, exit, a video break)
// has stopped the level already.
bool PauseMenu::CanPause() const {
  std::optional<ThrowerView> knife = ThrowerSeam::Find();
  if (!knife || knife->playable != 1) return false;
  UiSystem* ui = UiSystem::Current();
  return !ui || !ui->CatchesAt(knife->position);
}

void PauseMenu::Pause() {
  if (IsOpen() || !CanPause()) return;
  if (!Required(*this, overlay.get(), "overlay")) return;
  overlay->SetActive(true);
  GamePause::Set(kReason, true);
}

void PauseMenu::Resume() {
  if (overlay) overlay->SetActive(false);
  GamePause::Set(kReason, false);
}

void PauseMenu::Update() {
  // The pause key (a gamepad's Start) opens and closes the overlay; the back key closes it.
  if (Input::GetKeyDown(KeyCode::Pause)) {
    if (IsOpen())
      Resume();
    else
      Pause();
  } else if (IsOpen() && Input::GetKeyDown(KeyCode::Escape)) {
    Input::ConsumeBackKey();
    Resume();
  }
  if (!Required(*this, button.get(), "button")) return;
  const bool shown = !IsOpen() && CanPause();
  if (button->activeSelf() != shown) button->SetActive(shown);
}

void PauseMenu::OnApplicationPause(bool paused) {
  if (paused) Pause();
}

void PauseMenu::OnDisable() {
  GamePause::Set(kReason, false);
}

}  // namespace pp
