// The leaderboard screen drawn by the window renderer on SDL's dummy video driver, filled by the
// real score server: the pictures are written beside the test binary for a look, and the row
// frames are checked where they are drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board_host.h"
#include "platform/core/world.h"
#include "platform/image/image_codec.h"
#include "platform/render/sdl_window_renderer.h"
#include "platform/store/player_prefs.h"
#include "ranking/gallery_browser_panel.h"
#include "ranking/lead_board.h"
#include "render/pixel_probe.h"
#include "server/server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

class BoardScreenshotTest : public BoardHostTest {
 protected:
  BoardScreenshotTest() : server(scratch / "scores", {"--access-log", "off", "--post-rate", "0"}) {}

  void SetUp() override {
    BoardHostTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (host) host->SetRenderer(nullptr);
    BoardHostTest::TearDown();
  }
  // Draws the next frame in the window and writes it to `name` beside the test binary.
  TexturePtr Shoot(SdlWindowRenderer& window, const std::string& name) {
    host->Frame();
    TexturePtr frame = window.ReadPixels();
    EXPECT_TRUE(frame);
    if (frame) {
      std::filesystem::create_directories(PP_SCREENSHOT_DIR);
      pp::WritePng(*frame, std::filesystem::path(PP_SCREENSHOT_DIR) / name);
    }
    return frame;
  }
  Color32 PixelAt(SdlWindowRenderer& window, const Texture& frame, Vec2 world) {
    const Vec2 p = window.View().WorldToScreen(world);
    return At(frame, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  TempDir scratch;
  ServerProcess server;
};

TEST_F(BoardScreenshotTest, TheBoardWithRowsTheEditorAndTheGallery) {
  const char* names[] = {"Ada", "Bo", "Cy", "Dee", "Ed", "Flo", "Gus", "Hal"};
  for (int i = 0; i < 8; ++i) {
    std::string device("d");  // appended, not added: gcc 12 misreads "d" + text as overlapping
    device.append(std::to_string(i));
    ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", device},
                                           {"name", names[i]},
                                           {"score", std::to_string(95 - i * 9)},
                                           {"weapon", std::to_string(i)},
                                           {"indexAvatar", std::to_string(i + 1)}}),
              "Done");
  }
  ASSERT_EQ(server.Ask("PostScore.php", {{"idDevice", "champ"},
                                         {"name", "Champion"},
                                         {"score", "640"},
                                         {"weapon", "9"},
                                         {"indexAvatar", "10"}}),
            "Done");
  Launch("http://127.0.0.1:" + std::to_string(server.port()));
  ASSERT_TRUE(Settle());
  PlayerPrefs::SetString("yourName", "Me");
  PlayerPrefs::SetInt("LevCount", 40);
  auto window = SdlWindowRenderer::Create();
  ASSERT_TRUE(window);
  host->SetRenderer(window.get());
  OpenBoard();
  ASSERT_TRUE(Settle());
  Wait(0.5f);

  const TexturePtr shot = Shoot(*window, "leaderboard.png");
  ASSERT_TRUE(shot);
  // Tier B's one row, then tier D's rows: gold, silver and bronze frames, then ordinary ones.
  // Each is probed on its background beside the level, away from texts and pictures.
  const auto frameAt = [&](ScoreTier tier, int i) {
    const Vec3 row = Row(tier, i).transform().position();
    return PixelAt(*window, *shot, {row.x + 1.38f, row.y - 0.22f});
  };
  const Color32 gold = frameAt(ScoreTier::B, 0);
  EXPECT_TRUE(gold.r > 200 && gold.g > 120 && gold.b < 90)
      << +gold.r << "," << +gold.g << "," << +gold.b;
  const Color32 silver = frameAt(ScoreTier::D, 1);
  EXPECT_TRUE(silver.r > 150 && std::abs(silver.r - silver.b) < 40)
      << +silver.r << "," << +silver.g << "," << +silver.b;
  const Color32 ordinary = frameAt(ScoreTier::D, 4);
  EXPECT_TRUE(ordinary.b > ordinary.g && ordinary.r < 150)
      << +ordinary.r << "," << +ordinary.g << "," << +ordinary.b;

  board().ButtonEditClick();
  Wait(0.4f);
  Shoot(*window, "profile_editor.png");

  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(scratch / ("photo" + std::to_string(i) + ".png"));
    WritePng(files.back(), 300 + 100 * i, 300);
  }
  auto& gallery = *host->world().FindObjectOfType<GalleryBrowserPanel>();
  gallery.ShowGallery({files, [](const std::filesystem::path&) {}, [] {}});
  ASSERT_TRUE(Settle());
  Shoot(*window, "gallery.png");
  gallery.ButtonCancelClick();
}

}  // namespace
}  // namespace pp::test
