#pragma once
// The switches players expect: sound effects, music and vibration, each on or off, kept in the
// saved keys "SoundOn", "MusicOn" and "VibrationOn" (1 on, 0 off; absent reads as on) and
// applied at once, and at every start. The settings panel shows each switch as a button whose
// picture and label ("ON" / "OFF") follow the switch.
#include <string_view>

#include "platform/components/asset_traits.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace pp {

namespace SettingKeys {
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr std::string_view kMusicOn = "MusicOn";
inline constexpr std::string_view kVibrationOn = "VibrationOn";
}  // namespace SettingKeys

class PlayerSettings : public Component {
  PP_COMPONENT(PlayerSettings)
 public:
  Ref<GameObject> panel;
  Ref<GameObject> soundSwitch;
  Ref<GameObject> musicSwitch;
  Ref<GameObject> vibrationSwitch;
  Ref<Text> soundLabel;  // each switch's "ON" / "OFF"
  Ref<Text> musicLabel;
  Ref<Text> vibrationLabel;
  SpritePtr onSprite;
  SpritePtr offSprite;

  PlayerSettings() = default;
  PlayerSettings(const PlayerSettings&) = default;
  // The switches belong to this run: sound and vibration are back on for the next world.
  ~PlayerSettings() override;

  void Awake() override;
  void Update() override;

  void OpenPanel();
  void ClosePanel();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();

 private:
  void Apply() const;
  void Toggle(std::string_view key);
  void ShowSwitch(const Ref<GameObject>& button, const Ref<Text>& label,
                  std::string_view key) const;

  Fresh<bool> applied_;  // this one set the switches
};

}  // namespace pp
