// The desktop stand-ins behind the social network and attribution: what they keep in the data
// folder and how they behave when it cannot be written or what it holds is damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/image/image_codec.h"
#include "platform/services/desktop_attribution_service.h"
#include "platform/services/services.h"
#include "platform/services/social_profile_store.h"
#include "support/temp_dir.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

TEST(AttributionIdTest, IsMadeOncePerDataFolderInTheServiceForm) {
  test::TempDir dir;
  const std::string id = LoadOrCreateAttributionId(dir.path());
  EXPECT_TRUE(IsValidAttributionId(id)) << id;
  // Position 14 is past the 13 digits and the hyphen. Nineteen zeros there would satisfy the form,
  // so they are ruled out separately.
  EXPECT_NE(id.substr(14), std::string(19, '0'));
  EXPECT_EQ(LoadOrCreateAttributionId(dir.path()), id) << "kept";
  test::TempDir other;
  EXPECT_NE(LoadOrCreateAttributionId(other.path()), id) << "each folder has its own";

  // The trailing letter breaks the form, so the stored id has to be replaced. The temporary stream
  // closes at the end of the statement, which puts the text on disk before the next load.
  std::ofstream(dir / "attribution_id") << "0000000000000-0000000000000000000x\n";
  const std::string fresh = LoadOrCreateAttributionId(dir.path());
  EXPECT_TRUE(IsValidAttributionId(fresh));
  EXPECT_NE(fresh, id);

  // The services read the same folder, so getting the same id shows that the replacement was
  // written back and not just returned.
  Services services = MakeDesktopServices(dir.path(), {});
  EXPECT_EQ(services.attribution->ServiceDeviceId(), fresh);
}

TEST(AttributionIdTest, FormTable) {
  // The form is 13 digits, a hyphen and 19 digits. The third case has the right total length but
  // splits 12 and 20, so a check of length and digits alone would let it through.
  for (auto [id, valid] :
       {std::pair{"1580000000000-1234567890123456789", true},
        std::pair{"1580000000000_1234567890123456789", false},
        std::pair{"158000000000-01234567890123456789", false},
        std::pair{"1580000000000-123456789012345678a", false}, std::pair{"", false}}) {
    EXPECT_EQ(IsValidAttributionId(id), valid) << id;
  }
}

TEST(SocialProfileStoreTest, KeepsTheProfileAndAPictureAndReadsThemBack) {
  test::TempDir dir;
  SocialProfileStore store(dir / "social");
  // Nothing has been saved yet, and the folder itself does not exist.
  EXPECT_FALSE(store.Load());
  ASSERT_TRUE(store.Save({"42", "Ana"}));
  // A second store on the same path has to read the profile from disk, not from the memory of the
  // first.
  const auto kept = SocialProfileStore(dir / "social").Load();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->id, "42");
  EXPECT_EQ(kept->firstName, "Ana");
  TexturePtr picture = store.Picture(*kept, 128, 96);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 128);
  EXPECT_EQ(picture->height(), 96);
  // (64, 48) is the centre of a 128 by 96 picture and must be opaque.
  EXPECT_EQ(picture->GetPixel(64, 48).a, 255);
  EXPECT_EQ(picture->GetPixel(0, 0).a, 0) << "a disc on a clear square";
  // The drawing depends on the name, so two names of equal length still give different pixels.
  EXPECT_NE(SocialProfileStore::MakePicture("Ana", 32, 32)->rgba(),
            SocialProfileStore::MakePicture("Tom", 32, 32)->rgba());
}

TEST(SocialProfileStoreTest, AFolderThatCannotBeWrittenKeepsNothingHalfWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempDir dir;
  fs::create_directories(dir / "social");
  // Mode 0500 lets the owner list and enter the folder but not create files in it.
  chmod((dir / "social").c_str(), 0500);
  SocialProfileStore store(dir / "social");
  EXPECT_FALSE(store.Save({"42", "Ana"}));
  EXPECT_FALSE(fs::exists(dir / "social" / "profile.json"));
  chmod((dir / "social").c_str(), 0700);
}

TEST(SocialProfileStoreTest, APathThatIsAFileIsLoggedAndNothingIsKept) {
  test::TempDir dir;
  // A plain file sits where the folder should be, so no folder can be made there and no profile
  // can be read from it.
  std::ofstream(dir / "social") << "not a folder";
  SocialProfileStore store(dir / "social");
  EXPECT_FALSE(store.Save({"42", "Ana"}));
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(store.Picture({"42", "Ana"}, 16, 16)) << "a picture is drawn all the same";
}

TEST(SocialProfileStoreTest, DamagedFilesAreToldApartFromAMissingOne) {
  test::TempDir dir;
  fs::create_directories(dir / "social");
  // In turn: empty, cut short, not an object, no name, an id that is a number, and an empty name.
  // Each text gets a new store, so no result can carry over from the one before.
  for (const char* text : {"", "{", "[]", R"({"id": "42"})", R"({"id": 42, "first_name": "Ana"})",
                           R"({"id": "42", "first_name": ""})"}) {
    std::ofstream(dir / "social" / "profile.json", std::ios::trunc) << text;
    EXPECT_FALSE(SocialProfileStore(dir / "social").Load()) << text;
    // Load only reports the damage; it must not delete the file.
    EXPECT_TRUE(fs::exists(dir / "social" / "profile.json")) << "left for the next login";
  }
  std::ofstream(dir / "social" / "picture.png", std::ios::trunc) << "not a png";
  // The profile is valid this time, so that only the picture is damaged.
  std::ofstream(dir / "social" / "profile.json", std::ios::trunc)
      << R"({"id": "42", "first_name": "Ana"})";
  SocialProfileStore store(dir / "social");
  ASSERT_TRUE(store.Load());
  EXPECT_TRUE(store.Picture(*store.Load(), 64, 64)) << "a damaged picture is drawn anew";
}

TEST(DesktopSocialTest, UploadedPhotosAreKeptUnderTheirOwnNumbers) {
  test::TempDir dir;
  Services services = MakeDesktopServices(dir.path(), {.social = {.loggedIn = true}});
  auto png = EncodePng(Texture(4, 4), PngChannels::Rgb);
  GraphForm form;
  // The upload's own file name is not used for the stored file, as the numbered names below show.
  form.files.push_back({"image", "Screenshot.png", "image/png", png});
  std::vector<SocialResult> answers;
  for (int i = 0; i < 2; ++i)
    services.social->GraphRequest(
        "me/photos", GraphMethod::Post, [&](const SocialResult& r) { answers.push_back(r); }, form);
  // The callbacks write to answers by reference, so it has to outlive this call, by the end of
  // which both must have run.
  services.PollAll();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].data["file"], "screenshot-0001.png");
  EXPECT_EQ(answers[1].data["file"], "screenshot-0002.png");
  // Decoding the stored file shows that a whole picture was written, not just a name handed out.
  EXPECT_TRUE(DecodeImageFile(dir / "screenshots" / "screenshot-0002.png"));

  // A later run numbers on from the photos already there.
  Services later = MakeDesktopServices(dir.path(), {.social = {.loggedIn = true}});
  std::optional<SocialResult> next;
  later.social->GraphRequest(
      "me/photos", GraphMethod::Post, [&](const SocialResult& r) { next = r; }, form);
  later.PollAll();
  ASSERT_TRUE(next);
  // The new services share no memory with the first, so a counter that was not taken from the
  // folder would give 0001 again.
  EXPECT_EQ(next->data["file"], "screenshot-0003.png");
}

}  // namespace
}  // namespace pp
