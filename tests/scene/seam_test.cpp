// The seams through which the level flow and the level-end buttons reach the ranking and the
// rewards, in a program that links the scene folder and below alone: nothing installs them, so
// every call says so in the wiring log, once, and answers "nothing done".
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "scene/ranking_seam.h"
#include "scene/reward_seam.h"

namespace pp {
namespace {

struct UninstalledCase {
  const char* name;
  std::function<bool()> call;  // false: the call did nothing
};

class UninstalledSceneSeamTest : public ::testing::TestWithParam<UninstalledCase> {};

TEST_P(UninstalledSceneSeamTest, LogsOnceWhatIsMissingAndDoesNothing) {
  const size_t before = MissingWiringCount();
  EXPECT_FALSE(GetParam().call());
  EXPECT_EQ(MissingWiringCount(), before + 1) << "the first call names the missing operation";
  EXPECT_FALSE(GetParam().call());
  EXPECT_EQ(MissingWiringCount(), before + 1) << "later calls stay quiet in the log";
}

INSTANTIATE_TEST_SUITE_P(
    Seams, UninstalledSceneSeamTest,
    ::testing::Values(UninstalledCase{"AvatarEntry",
                                      [] {
                                        World world;
                                        RankingSeam::NumberAvatarEntry(*world.CreateObject("Entry"),
                                                                       1);
                                        return false;
                                      }},
                      UninstalledCase{"VideoReady", [] { return RewardSeam::RewardVideoReady(); }},
                      UninstalledCase{"ShowVideo",
                                      [] {
                                        RewardSeam::ShowRewardVideo();
                                        return false;
                                      }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pp
