// The screenshot upload: the drawn frame as a 24-bit PNG in the upload form, kept by the
// desktop network in the data folder; a photo that cannot be kept is logged and play goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/image/image_codec.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/text.h"
#include "social/facebook_controller.h"
#include "social/social_dialogs.h"
#include "social_fixture.h"

namespace pp {
namespace {

using nlohmann::json;

constexpr int kEncodeFrames = 100000;

class ScreenshotTest : public SocialTest {
 protected:
  void TearDown() override {
    if (host) host->SetRenderer(nullptr);
    SocialTest::TearDown();
  }
  // The `n`-th recorded upload (from 1), once the encoding off the main thread has finished.
  json Upload(int n = 1) {
    json upload;
    // The encoding runs on a thread of its own, on wall-clock time: headless frames can outrun
    // it by far, so the bound is generous.
    FramesUntil(
        [&] {
          int seen = 0;
          for (const json& call : Calls("social"))
            if (call["operation"] == "GraphRequest" && call["args"]["path"] == "me/photos" &&
                ++seen == n)
              upload = call["args"];
          return !upload.is_null();
        },
        kEncodeFrames);
    return upload;
  }
  std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ScreenshotTest, TheDrawnFrameIsUploadedAsA24BitPngNamedScreenshot) {
  Launch({.settings = LoggedIn("Mia")});
  auto screen = OffscreenRenderer::Create(90, 160);
  ASSERT_TRUE(screen);
  host->SetRenderer(screen.get());
  Frames(2);
  // Read before the screenshot is asked for, so that the upload can be compared with the frame
  // that was on screen.
  const TexturePtr drawn = screen->ReadPixels();
  fb().TakeScreenshot();
  const json upload = Upload();
  ASSERT_FALSE(upload.is_null()) << "no upload";
  EXPECT_EQ(upload["method"], "POST");
  ASSERT_EQ(upload["form"]["files"].size(), 1u);
  EXPECT_EQ(upload["form"]["files"][0]["field"], "image");
  EXPECT_EQ(upload["form"]["files"][0]["fileName"], "Screenshot.png");

  // The request is recorded before the kept file is looked for; one more frame lets the network
  // finish with it.
  Frames(1);
  const std::filesystem::path kept = dataDir / "screenshots" / "screenshot-0001.png";
  const std::vector<uint8_t> png = Bytes(kept);
  // Index 25 is read below, which needs at least 26 bytes. A PNG has 8 bytes of signature, 8 of
  // chunk length and type, 4 each of width and height, then the bit depth at 24 and the colour
  // type at 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(upload["form"]["files"][0]["size"], png.size());
  EXPECT_EQ(png[25], 2) << "PNG colour type 2: RGB without alpha";
  TexturePtr decoded = DecodeImage(png);
  ASSERT_TRUE(decoded && drawn);
  ASSERT_EQ(decoded->width(), 90);
  ASSERT_EQ(decoded->height(), 160);
  // With a width of 90 the halves meet at 45, so x = 10 and x = 80 lie in different halves. The
  // other two points test the seam and a corner.
  for (auto [x, y] : {std::pair{10, 80}, std::pair{80, 80}, std::pair{45, 5}, std::pair{0, 159}}) {
    const Color32 a = decoded->GetPixel(x, y), b = drawn->GetPixel(x, y);
    // Alpha is compared with 255 and not with the drawn value, because an RGB file decodes as
    // opaque.
    EXPECT_EQ((std::array{a.r, a.g, a.b, a.a}), (std::array<uint8_t, 4>{b.r, b.g, b.b, 255}))
        << x << "," << y;
  }
  // Without this a picture of one flat colour would pass as well.
  EXPECT_NE(decoded->GetPixel(10, 80), decoded->GetPixel(80, 80)) << "both halves are there";
  EXPECT_TRUE(Logged("Post image OK"));
}

TEST_F(ScreenshotTest, WithoutAWindowTheSceneIsDrawnOffscreen) {
  Launch({.settings = LoggedIn("Mia")});
  Frames(1);
  fb().TakeScreenshot();
  ASSERT_FALSE(Upload().is_null());
  Frames(1);
  TexturePtr kept = DecodeImageFile(dataDir / "screenshots" / "screenshot-0001.png");
  ASSERT_TRUE(kept);
  // No renderer was set in this test, so the size is the game's own choice.
  EXPECT_EQ(kept->width(), 450);
  EXPECT_EQ(kept->height(), 800);
}

TEST_F(ScreenshotTest, APhotoThatCannotBeKeptIsLoggedAndPlayGoesOn) {
  std::filesystem::create_directories(dataDir);
  // A plain file with the folder's name makes it impossible to create the folder, whatever rights
  // the user has. It must be there before the launch.
  std::ofstream(dataDir / "screenshots") << "a file where the folder should be";
  Launch({.settings = LoggedIn("Mia")});
  Frames(1);
  fb().TakeScreenshot();
  ASSERT_FALSE(Upload().is_null());
  Frames(2);
  EXPECT_TRUE(Logged("the photo is not kept"));
  // Keeping the photo and answering the upload are separate: the game still gets its success.
  EXPECT_TRUE(Logged("Post image OK"));
  EXPECT_TRUE(Object("notice")->activeSelf());
  EXPECT_EQ(Object("noticeText")->GetComponent<Text>()->text, "The screenshot could not be saved.");
  Frames(10);
  fb().TakeScreenshot();
  EXPECT_FALSE(Upload(2).is_null());
}

}  // namespace
}  // namespace pp
