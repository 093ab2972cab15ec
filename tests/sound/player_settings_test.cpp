// The switches a player expects: sound effects, music and vibration, applied at once, shown on
// the panel and kept across a restart; and the music track that follows the background set.
#include "sound/player_settings.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_groups.h"
#include "platform/components/audio_source.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/host_test.h"

namespace pp {
namespace {

using nlohmann::json;

// Loads a small scene with a settings panel, three switches and a music player, flips the
// switches, and checks mute groups, vibration, labels, sprites and saved keys. Launch boots the
// host and loads the scene, so it has to run before settings() or the lookup helpers. A second
// Launch in one test stands for a restart and shows what was really saved. The mute state lives in
// AudioGroups, outside the scene, so it is reset after each test.
class PlayerSettingsTest : public HostTest {
 protected:
  // The date becomes the host's current day, which decides the music track. The default, 14 June,
  // lies outside the Christmas days.
  void Launch(std::array<int, 3> date = {2024, 6, 14}) {
    HostOptions o = HostOptions::Defaults();
    // The test supplies its own scene below, so the default scene name is cleared.
    o.scene.clear();
    o.date = date;
    ASSERT_NO_FATAL_FAILURE(Boot(o));
    // Switch("sound") yields an object "sound" with an Image and a child "soundLabel" with a Text.
    // These ids have to match the "#sound" and "#soundLabel" references in the scene.
    auto Switch = [](const char* id) {
      return json{{"name", id},
                  {"id", id},
                  {"components", {{{"type", "Image"}}}},
                  {"children",
                   {{{"name", "Label"},
                     {"id", std::string(id) + "Label"},
                     {"components", {{{"type", "Text"}}}}}}}};
    };
    // PlayerSettings sits on the outer object because the panel starts inactive. The MusicPlayer
    // shares that object with the AudioSource marked as music, which is the source the track test
    // reads.
    json scene = {
        {"objects",
         {{{"name", "Settings"},
           {"id", "settings"},
           {"components",
            {{{"type", "PlayerSettings"},
              {"panel", "#panel"},
              {"soundSwitch", "#sound"},
              {"musicSwitch", "#music"},
              {"vibrationSwitch", "#vibration"},
              {"soundLabel", "#soundLabel"},
              {"musicLabel", "#musicLabel"},
              {"vibrationLabel", "#vibrationLabel"},
              {"onSprite", "button_green"},
              {"offSprite", "button_red"}},
             {{"type", "AudioSource"}, {"music", true}, {"volume", 0.35}},
             {{"type", "MusicPlayer"},
              {"track", "music_main"},
              {"trackChristmas", "music_christmas"}}}},
           {"children",
            {{{"name", "Panel"},
              {"id", "panel"},
              {"active", false},
              {"children", {Switch("sound"), Switch("music"), Switch("vibration")}}}}}}}}};
    ASSERT_NO_FATAL_FAILURE(LoadScene(scene));
  }
  PlayerSettings& settings() const { return *host->world().FindObjectOfType<PlayerSettings>(); }
  std::string Label(const char* id) const {
    return Object((std::string(id) + "Label").c_str())->GetComponent<Text>()->text;
  }
  // Without a sprite the result is an empty string, so a comparison fails with a message instead
  // of dereferencing null.
  std::string Picture(const char* id) const {
    const SpritePtr& sprite = Object(id)->GetComponent<Image>()->sprite;
    return sprite ? sprite->name : "";
  }
  void TearDown() override {
    HostTest::TearDown();
    // A mute left on by one test would otherwise carry over into the next.
    AudioGroups::Reset();
  }
};

TEST_F(PlayerSettingsTest, EverySwitchStartsOnAndTurnsOffAtOnce) {
  Launch();
  settings().OpenPanel();
  EXPECT_TRUE(Object("panel")->activeSelf());
  for (const char* id : {"sound", "music", "vibration"}) {
    EXPECT_EQ(Label(id), "ON") << id;
    EXPECT_EQ(Picture(id), "button_green") << id;
  }
  // No frame runs between the toggle and the checks, so the mute, the label and the sprite all
  // have to change inside the call.
  settings().ToggleSound();
  EXPECT_TRUE(AudioGroups::IsMuted(AudioGroup::Effects));
  EXPECT_FALSE(AudioGroups::IsMuted(AudioGroup::Music));
  EXPECT_EQ(Label("sound"), "OFF");
  EXPECT_EQ(Picture("sound"), "button_red");
  settings().ToggleMusic();
  EXPECT_TRUE(AudioGroups::IsMuted(AudioGroup::Music));

  std::vector<std::string> lines;
  // The sink catches what the two Vibrate calls log. One "Vibrate" line is expected, because the
  // second call comes after the switch went off.
  SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  Device::Vibrate();
  settings().ToggleVibration();
  Device::Vibrate();
  // The sink holds a reference to the local `lines`, so it is removed before that vector goes out
  // of scope.
  SetLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"Vibrate"});

  settings().ToggleSound();
  EXPECT_FALSE(AudioGroups::IsMuted(AudioGroup::Effects));
  EXPECT_EQ(Label("sound"), "ON");
  host->QueueBack();
  Frames(1);
  EXPECT_FALSE(Object("panel")->activeSelf()) << "the back key closes the panel";
}

TEST_F(PlayerSettingsTest, TheSwitchesSurviveARestart) {
  Launch();
  settings().ToggleMusic();
  settings().ToggleVibration();
  Frames(1);  // the frame's end makes the saved keys durable
  Launch();
  // The fallback passed here is 1, so a 0 has to come from the stored key. For the untouched sound
  // switch, 1 holds whether or not its key was written.
  EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("VibrationOn", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", 1), 1);
  EXPECT_TRUE(AudioGroups::IsMuted(AudioGroup::Music));
  EXPECT_FALSE(AudioGroups::IsMuted(AudioGroup::Effects));
  EXPECT_FALSE(Device::vibrationEnabled());
  // The panel was not opened in this run, so the labels must be brought up to date from the saved
  // values at the start.
  EXPECT_EQ(Label("music"), "OFF");
  EXPECT_EQ(Label("sound"), "ON");
}

TEST_F(PlayerSettingsTest, TheMusicLoopsTheTrackOfTheBackgroundSet) {
  // 24 December falls inside the Christmas days and 28 December is the first day after them, so
  // the last row checks that the normal track returns. Each row launches anew with its own date.
  for (auto [date, track] : {std::pair{std::array{2024, 6, 14}, "music_main"},
                             std::pair{std::array{2024, 12, 24}, "music_christmas"},
                             std::pair{std::array{2024, 12, 28}, "music_main"}}) {
    Launch(date);
    Frames(2);
    const AudioSource& music = *Object("settings")->GetComponent<AudioSource>();
    ASSERT_TRUE(music.clip);
    EXPECT_EQ(music.clip->name(), track);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop);
  }
}

}  // namespace
}  // namespace pp
