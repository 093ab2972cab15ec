/*
 * The saved keys are the single source of truth: a toggle writes its key, then Apply pushes all
 * three values to the audio groups and the device and redraws the switches. Awake applies them
 * once at the start, and the destructor undoes the effect on sound and vibration but leaves the
 * saved keys as they are.
 */
#include "sound/player_settings.h"

#include "platform/audio/audio_groups.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pp {

namespace {

bool IsOn(std::string_view key) {
  return PlayerPrefs::GetInt(key, 1) != 0;
}

}  // namespace

PP_DEFINE_COMPONENT(PlayerSettings)

void PlayerSettings::Describe(ClassBuilder<PlayerSettings>& c) {
  c.Field("panel", &PlayerSettings::panel).Required();
  c.Field("soundSwitch", &PlayerSettings::soundSwitch).Required();
  c.Field("musicSwitch", &PlayerSettings::musicSwitch).Required();
  c.Field("vibrationSwitch", &PlayerSettings::vibrationSwitch).Required();
  c.Field("soundLabel", &PlayerSettings::soundLabel).Required();
  c.Field("musicLabel", &PlayerSettings::musicLabel).Required();
  c.Field("vibrationLabel", &PlayerSettings::vibrationLabel).Required();
  c.Field("onSprite", &PlayerSettings::onSprite);
  c.Field("offSprite", &PlayerSettings::offSprite);
  c.Op("OpenPanel", &PlayerSettings::OpenPanel);
  c.Op("ClosePanel", &PlayerSettings::ClosePanel);
  c.Op("ToggleSound", &PlayerSettings::ToggleSound);
  c.Op("ToggleMusic", &PlayerSettings::ToggleMusic);
  c.Op("ToggleVibration", &PlayerSettings::ToggleVibration);
}

void PlayerSettings::Awake() {
  Apply();
  applied_.value = true;
}

PlayerSettings::~PlayerSettings() {
  // An instance whose Awake never ran has applied nothing and must not reset what another one set.
  if (!applied_.value) return;
  AudioGroups::Reset();
  Device::SetVibrationEnabled(true);
}

void PlayerSettings::Update() {
  // The back key is taken only while the panel is open; otherwise this component leaves it alone.
  if (panel && panel->activeSelf() && Input::GetKeyDown(KeyCode::Escape)) {
    Input::ConsumeBackKey();
    ClosePanel();
  }
}

void PlayerSettings::Apply() const {
  // The group takes muted, the opposite of the switch. All three settings are applied before
  // anything is drawn, so a missing button or label costs the display and not the setting.
  AudioGroups::SetMuted(AudioGroup::Effects, !IsOn(SettingKeys::kSoundOn));
  AudioGroups::SetMuted(AudioGroup::Music, !IsOn(SettingKeys::kMusicOn));
  Device::SetVibrationEnabled(IsOn(SettingKeys::kVibrationOn));
  ShowSwitch(soundSwitch, soundLabel, SettingKeys::kSoundOn);
  ShowSwitch(musicSwitch, musicLabel, SettingKeys::kMusicOn);
  ShowSwitch(vibrationSwitch, vibrationLabel, SettingKeys::kVibrationOn);
}

void PlayerSettings::ShowSwitch(const Ref<GameObject>& button, const Ref<Text>& label,
                                std::string_view key) const {
  if (!button || !label) {
    LogMissing(*this, std::string("the switch or label of ") + std::string(key));
    return;
  }
  const bool on = IsOn(key);
  if (auto* picture = button->GetComponent<Image>()) {
    const SpritePtr& sprite = on ? onSprite : offSprite;
    // Without a sprite for this state the old picture stays, and the label alone tells on from
    // off.
    if (sprite) picture->SetSprite(sprite);
  }
  label->SetText(on ? "ON" : "OFF");
}

void PlayerSettings::Toggle(std::string_view key) {
  // An absent key reads as 1, so the first press writes 0 and shows "OFF"; the next writes 1. Any
  // other non-zero value counts as on and also turns to 0.
  PlayerPrefs::SetInt(key, IsOn(key) ? 0 : 1);
  Apply();
}

void PlayerSettings::ToggleSound() {
  Toggle(SettingKeys::kSoundOn);
}
void PlayerSettings::ToggleMusic() {
  Toggle(SettingKeys::kMusicOn);
}
void PlayerSettings::ToggleVibration() {
  Toggle(SettingKeys::kVibrationOn);
}

void PlayerSettings::OpenPanel() {
  if (!panel) {
    LogMissing(*this, "panel");
    return;
  }
  Apply();
  panel->SetActive(true);
}

void PlayerSettings::ClosePanel() {
  if (panel) panel->SetActive(false);
}

}  // namespace pp
