// The seams through which lower folders call upwards, in a program that links the shared state
// alone: nothing installs them here, so every call must say so in the wiring log, once, and do
// nothing; an installed operation gets the caller's arguments.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/wiring_log.h"
#include "state/app_event_seam.h"
#include "state/cheer_seam.h"
#include "state/share_seam.h"

namespace pp {
namespace {

struct UninstalledCase {
  const char* name;
  std::function<void()> call;
};

class UninstalledSeamTest : public ::testing::TestWithParam<UninstalledCase> {};

TEST_P(UninstalledSeamTest, LogsOnceWhatIsMissingAndDoesNothing) {
  const size_t before = MissingWiringCount();
  GetParam().call();
  EXPECT_EQ(MissingWiringCount(), before + 1) << "the first call names the missing operation";
  GetParam().call();
  EXPECT_EQ(MissingWiringCount(), before + 1) << "later calls stay quiet in the log";
}

INSTANTIATE_TEST_SUITE_P(
    Seams, UninstalledSeamTest,
    ::testing::Values(UninstalledCase{"Cheer", [] { CheerSeam::CheckPlayWow(false); }},
                      UninstalledCase{"Share", [] { ShareSeam::ClickShareFB(); }},
                      UninstalledCase{"AppEvent", [] { AppEventSeam::Log(AppEvent::GameStart); }}),
    [](const auto& info) { return info.param.name; });

TEST(InstalledSeamTest, PassesTheCallersArgumentsOn) {
  std::vector<bool> resets;
  CheerSeam::Install([&resets](bool reset) { resets.push_back(reset); });
  CheerSeam::CheckPlayWow(false);
  CheerSeam::CheckPlayWow(true);
  EXPECT_EQ(resets, (std::vector<bool>{false, true}));
  CheerSeam::Install(nullptr);

  std::vector<AppEvent> events;
  EXPECT_FALSE(AppEventSeam::Install([&events](AppEvent e) { events.push_back(e); }));
  AppEventSeam::Log(AppEvent::RewardedShown);
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::RewardedShown});
  EXPECT_TRUE(AppEventSeam::Install(nullptr)) << "hands back the recorder it replaces";
}

}  // namespace
}  // namespace pp
