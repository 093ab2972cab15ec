// The sound players: the cheer after every eighth successful knife of a streak, the camera
// check that silences sources of sprites off screen, the one-shot and list players, and the
// music and sound-effect groups the player can mute.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_groups.h"
#include "platform/components/audio_source.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/wiring_log.h"
#include "platform/image/sprite.h"
#include "sound/check_audio_in_cam.h"
#include "sound/play_audio.h"
#include "sound/play_list_audio.h"
#include "sound/random_wow_audio.h"
#include "sound/wow_streak.h"
#include "sound_world.h"
#include "state/modules.h"

namespace pp {
namespace {

// One knife of a run: 'h' cut at least one fruit, 'm' missed, 'b' struck a bomb.
struct StreakCase {
  // This becomes the generated test's name, so it has to be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  std::string knives;
  std::vector<int> cheers;  // 1-based positions of the knives that cheer
};

// Each row of the table below runs as a test of its own on the recording audio world.
class CheerStreakTest : public SoundWorldTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(CheerStreakTest, EveryEighthSuccessfulKnifeOfAnUnbrokenStreakCheers) {
  GameObject* wow = Make("PlayWow");
  auto* player = wow->AddComponent<RandomWowAudio>();
  player->listAudioWow = {Clip("wow_a"), Clip("wow_b"), Clip("wow_c")};
  // CheckPlayWow takes no object and finds the cheer's player through this shared pointer, so it
  // is set before the first knife.
  Modules::playWow = wow;
  std::vector<int> cheers;
  for (size_t i = 0; i < GetParam().knives.size(); ++i) {
    // The argument says that the knife failed: 'h' passes false, while 'm' and 'b' both pass true
    // and break the streak alike.
    WowStreak::CheckPlayWow(GetParam().knives[i] != 'h');
    if (Source(wow).isPlaying()) cheers.push_back(static_cast<int>(i) + 1);
    // Without the stop, a clip still playing from one cheer would be counted again for the next
    // knife.
    Source(wow).Stop();
  }
  EXPECT_EQ(cheers, GetParam().cheers);
}

// In the first row seven hits raise the count to 7, the miss at position 8 clears it, and the hits
// at 9 to 16 bring it to eight, so the cheer comes at 16. Sixteen hits in a row cheer at 8 and
// again at 16, because the count starts over after a cheer.
INSTANTIATE_TEST_SUITE_P(Table, CheerStreakTest,
                         ::testing::Values(StreakCase{"SevenAMissThenEight",
                                                      "hhhhhhhm"
                                                      "hhhhhhhh",
                                                      {16}},
                                           StreakCase{"NineInARow", "hhhhhhhhh", {8}},
                                           StreakCase{
                                               "SixteenInARow", std::string(16, 'h'), {8, 16}},
                                           StreakCase{"ABombOnTheEighth",
                                                      "hhhhhhhb"
                                                      "hhhhhhhh",
                                                      {16}},
                                           StreakCase{"SevenOnly", "hhhhhhh", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundWorldTest, ACheerDrawsItsClipFromTheList) {
  GameObject* wow = Make("PlayWow");
  auto* player = wow->AddComponent<RandomWowAudio>();
  player->listAudioWow = {Clip("wow_a"), Clip("wow_b")};
  std::set<std::string> drawn;
  // The clip is drawn at random, so the draw is repeated. With even odds, 40 draws miss one of two
  // clips about twice in a million million runs.
  for (int i = 0; i < 40; ++i) {
    player->CallPlay();
    drawn.insert(Source(wow).clip->name());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"wow_a", "wow_b"}));
}

// Places a sounding sprite at a chosen spot and steps the world, so that CheckAudioInCam can
// compare the sprite with the camera's view.
class CameraCheckTest : public SoundWorldTest {
 protected:
  // A sprite with a playing audio source at `x`, checked against the camera when `watched`.
  GameObject* Sprite(float x, bool watched) {
    GameObject* o = world->CreateObject("Sprite");
    o->transform().SetPosition({x, 0, 0});
    auto* picture = o->AddComponent<SpriteRenderer>();
    // The pivot is the middle of the picture, so the sprite reaches equally far to each side of
    // its position. Part of it can therefore be in view while its centre is not.
    picture->sprite =
        pp::Sprite::Create(std::make_shared<Texture>(50, 50), {0, 0, 50, 50}, {0.5f, 0.5f});
    auto* source = o->AddComponent<AudioSource>();
    source->clip = Clip("hum");
    source->loop = true;
    auto* check = o->AddComponent<CheckAudioInCam>();
    if (watched) check->myAudio = source;
    // The object is activated once its components are wired, so the check starts with its source
    // already set. Play follows when the object is active.
    world->Activate(o);
    source->Play();
    return o;
  }
};

TEST_F(CameraCheckTest, ASourceLeavingTheScreenIsSilencedAndComesBack) {
  GameObject* o = Sprite(0, true);
  Step();
  EXPECT_TRUE(Source(o).enabled());
  // At x = 12 the whole sprite is out of view. The check disables the source, and a disabled
  // source no longer reports that it is playing.
  o->transform().SetPosition({12, 0, 0});
  Step();
  EXPECT_FALSE(Source(o).enabled());
  EXPECT_FALSE(Source(o).isPlaying());
  o->transform().SetPosition({2.6f, 4.8f, 0});  // a corner still overlaps the view
  Step();
  EXPECT_TRUE(Source(o).enabled());
}

TEST_F(CameraCheckTest, WithoutASourceToWatchNothingChanges) {
  // This is the same spot that silenced the watched source, so the unset myAudio is what makes the
  // difference.
  GameObject* o = Sprite(12, false);
  Step(3);
  EXPECT_TRUE(Source(o).enabled());
  EXPECT_TRUE(Source(o).isPlaying());
}

TEST_F(SoundWorldTest, PlayAudioStartsTheOtherSourceFromTheBeginning) {
  GameObject* target = Make("Target");
  Source(target).clip = Clip("ping");
  Source(target).Play();
  // Twenty frames move playback away from sample 0. The assertion confirms it, so that the 0 after
  // CallPlayAudio proves a restart and not a source that stood still.
  Step(20);
  ASSERT_GT(Source(target).timeSamples(), 0);
  GameObject* button = Make("Button");
  auto* player = button->AddComponent<PlayAudio>();
  player->myAudio = target;
  player->CallPlayAudio();
  EXPECT_TRUE(Source(target).isPlaying());
  EXPECT_EQ(Source(target).timeSamples(), 0);

  // The count may already hold entries from earlier tests, so the check is relative: two calls
  // with the same missing target add one entry.
  const size_t missing = MissingWiringCount();
  player->myAudio = nullptr;
  player->CallPlayAudio();
  player->CallPlayAudio();
  EXPECT_EQ(MissingWiringCount(), missing + 1) << "logged once";
}

TEST_F(SoundWorldTest, PlayListAudioPlaysAClipOfTheListItIsAskedFor) {
  GameObject* o = Make("Lists");
  auto* player = o->AddComponent<PlayListAudio>();
  player->audioCreate = {Clip("create")};
  player->audioGoes = {Clip("goes")};
  player->audioDone = {Clip("done")};
  // Each list holds a single clip, so the clip's name tells which list was used, however a clip is
  // picked from it.
  for (auto [play, clip] : {std::pair{&PlayListAudio::PlayAudioCreate, "create"},
                            std::pair{&PlayListAudio::PlayAudioGoes, "goes"},
                            std::pair{&PlayListAudio::PlayAudioDone, "done"}}) {
    (player->*play)();
    EXPECT_EQ(Source(o).clip->name(), clip);
    EXPECT_TRUE(Source(o).isPlaying());
  }
  // The loop left the source playing "done", so it is stopped first; otherwise the last check
  // would see that old clip.
  player->audioGoes.clear();
  Source(o).Stop();
  player->PlayAudioGoes();
  EXPECT_FALSE(Source(o).isPlaying()) << "an empty list plays nothing";
}

TEST_F(SoundWorldTest, AMutedGroupIsSilentAtOnceAndBackInStepWhenUnmuted) {
  // The second argument puts the source into the music group; the other object's source stays with
  // the effects. That lets one group be muted while the other serves as the control.
  GameObject* music = Make("Music", true);
  GameObject* effect = Make("Effect");
  Source(music).clip = Clip("tune");
  Source(music).loop = true;
  // A volume other than 1 shows that unmuting brings back the source's own volume and not full
  // loudness.
  Source(music).volume = 0.4f;
  Source(effect).clip = Clip("bang");
  Source(effect).loop = true;
  Source(music).Play();
  Source(effect).Play();
  Step();
  EXPECT_FLOAT_EQ(Heard(Source(music)), 0.4f);

  AudioGroups::SetMuted(AudioGroup::Music, true);
  Step();
  EXPECT_FLOAT_EQ(Heard(Source(music)), 0.0f);
  EXPECT_FLOAT_EQ(Heard(Source(effect)), 1.0f);
  EXPECT_TRUE(Source(music).isPlaying()) << "a muted track plays on silently";
  // The position has to keep moving while the group is muted, so that unmuting joins the tune
  // where it would have been.
  const int position = Source(music).timeSamples();
  Step(10);
  EXPECT_GT(Source(music).timeSamples(), position);

  // The group is muted before the new sound exists, and its volume is read without a step. The
  // mute has to be applied when the voice starts, not on a later frame.
  AudioGroups::SetMuted(AudioGroup::Effects, true);
  GameObject* later = Make("Later");
  Source(later).clip = Clip("later");
  Source(later).Play();
  EXPECT_FLOAT_EQ(Heard(Source(later)), 0.0f) << "a sound started while muted is silent";

  // The groups are independent: the music returns to 0.4 while the effect stays at 0.
  AudioGroups::SetMuted(AudioGroup::Music, false);
  Step();
  EXPECT_FLOAT_EQ(Heard(Source(music)), 0.4f);
  EXPECT_FLOAT_EQ(Heard(Source(effect)), 0.0f);
}

}  // namespace
}  // namespace pp
