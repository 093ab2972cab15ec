// Picking a gallery picture: the desktop picker's folders and checks, its on-screen gallery in
// the game scene, and the avatar grid's gallery entry with its cancel and error paths.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "board_host.h"
#include "platform/components/engine_services.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/image/background_picture.h"
#include "platform/services/desktop_gallery_picker.h"
#include "platform/services/services.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "ranking/avatar_choose.h"
#include "ranking/gallery_browser_panel.h"
#include "ranking/lead_board.h"
#include "state/modules.h"
#include "stub_scores.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

namespace fs = std::filesystem;

// The returned reader keeps its own copy of the map, so a temporary map may be passed. A name that
// is missing gives nullopt, while one mapped to "" gives an empty string, so a test can tell unset
// from empty.
EnvReader Env(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

// Makes the missing parent folders first, since an ofstream creates no folders. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before the next line
// reads it.
void Touch(const fs::path& file, const std::string& text = "text") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(PictureFoldersTest, TheXdgPicturesFolderComesFromTheEnvironmentTheUserDirsFileOrHome) {
  TempDir dir;
  Touch(dir / "cfg/user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  // The variable wins over what HOME would give.
  EXPECT_EQ(UserPicturesFolder(Env({{"XDG_PICTURES_DIR", "/pics"}, {"HOME", "/h"}})), "/pics");
  // The folder is read from user-dirs.dirs under XDG_CONFIG_HOME: the desktop line is passed over,
  // and $HOME in the pictures line becomes the HOME of the given environment, so "$HOME/Bilder"
  // with /h gives /h/Bilder.
  EXPECT_EQ(UserPicturesFolder(Env({{"HOME", "/h"}, {"XDG_CONFIG_HOME", (dir / "cfg").string()}})),
            "/h/Bilder");
  EXPECT_EQ(UserPicturesFolder(Env({{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/nowhere"}})),
            "/h/Pictures");
  // An empty variable counts as unset and falls through to HOME.
  EXPECT_EQ(UserPicturesFolder(Env({{"HOME", "/h"}, {"XDG_PICTURES_DIR", ""}})), "/h/Pictures");
  // Without even a HOME there is no folder to name, and the answer is an empty path.
  EXPECT_EQ(UserPicturesFolder(Env({})), fs::path());
}

TEST(PictureFoldersTest, OnlyPngAndJpegFilesOfTheFolderAndTheConfiguredOneAreListed) {
  TempDir dir;
  // b.PNG checks that the extension's case does not matter, and sub/d.png that subfolders are not
  // searched.
  for (const char* name : {"b.PNG", "a.jpg", "c.jpeg", "notes.txt", "sub/d.png", "e.gif"})
    Touch(dir / "pics" / name);
  Touch(dir / "elsewhere/extra.png");
  const std::vector<fs::path> files = ListPictureFiles(dir / "pics", dir / "elsewhere/extra.png");
  // The folder's pictures come in name order and the configured file follows them, though it lies
  // in another folder.
  EXPECT_EQ(files, (std::vector<fs::path>{dir / "pics/a.jpg", dir / "pics/b.PNG",
                                          dir / "pics/c.jpeg", dir / "elsewhere/extra.png"}));
  // A missing folder is no error; the configured file is still listed.
  EXPECT_EQ(ListPictureFiles(dir / "missing", dir / "elsewhere/extra.png"),
            std::vector<fs::path>{dir / "elsewhere/extra.png"});
  // The third argument caps the list: three pictures match here and two are returned.
  EXPECT_EQ(ListPictureFiles(dir / "pics", {}, 2).size(), 2u);
}

// Records what the picker's events report and what it asks the on-screen gallery.
class PickerEvents : public IGalleryBrowser {
 public:
  // The handlers hold `this` and stay attached, so the picker must raise no event once this object
  // is gone.
  explicit PickerEvents(IGalleryPicker& picker) {
    picker.OnImageSelect.Attach(
        [this](const std::string& p, int) { seen.push_back("select " + p); });
    picker.OnImageLoad.Attach([this](const std::string& p, const TexturePtr& t, int) {
      seen.push_back("load " + p + std::string(" ").append(std::to_string(t->width())) + "x" +
                     std::to_string(t->height()));
    });
    picker.OnError.Attach([this](const std::string& m) { seen.push_back("error " + m); });
    picker.OnCancel.Attach([this] { seen.emplace_back("cancel"); });
  }
  // Only keeps the request. The test then plays the player by calling its `pick` or `cancel`.
  void ShowGallery(GalleryBrowseRequest r) override { request = std::move(r); }

  std::vector<std::string> seen;
  GalleryBrowseRequest request;
};

TEST(DesktopGalleryPickerTest, OnScreenBrowsingListsThePicturesAndChecksThePickedFile) {
  TempDir dir;
  WritePng(dir / "pics/wide.png", 40, 20);
  Touch(dir / "pics/notes.txt", "not a picture");
  Touch(dir / "pics/fake.png", "not a picture either");
  { std::ofstream(dir / "pics/huge.png"); }
  // Growing the empty file sets its size to one byte over the limit without the test writing that
  // much data. The extra byte is lost in the rounding of the message, which therefore reads "64
  // MB; at most 64 MB".
  fs::resize_file(dir / "pics/huge.png", kMaxPickedPictureBytes + 1);
  // The environment is passed in, so the picker lists this test's folder and not the pictures of
  // the machine running it.
  DesktopGalleryPicker picker(std::make_shared<ServiceLog>(dir / "services.jsonl"), {}, true,
                              Env({{"XDG_PICTURES_DIR", (dir / "pics").string()}}));
  PickerEvents events(picker);
  // Polls until something was reported and no decoding is left; waiting for the first event alone
  // could return "select" without its "load". It gives up after 2000 rounds of at least 1 ms. The
  // exchange empties `seen`, so each step compares only its own events.
  const auto poll = [&] {
    for (int i = 0; i < 2000 && (picker.decoding() || events.seen.empty()); ++i) {
      picker.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::exchange(events.seen, {});
  };

  picker.BrowseImage(true, 1, 1);  // no gallery on screen yet: the configured file, none
  EXPECT_EQ(poll(), std::vector<std::string>{"cancel"});

  picker.SetBrowser(&events);
  picker.BrowseImage(true, 1, 1);
  // The list goes by extension alone: notes.txt is left out, while fake.png and huge.png are
  // offered and refused only when picked.
  EXPECT_EQ(
      events.request.files,
      (std::vector<fs::path>{dir / "pics/fake.png", dir / "pics/huge.png", dir / "pics/wide.png"}));
  events.request.cancel();
  EXPECT_EQ(poll(), std::vector<std::string>{"cancel"});

  const std::string pics = (dir / "pics").string();
  // notes.txt and gone.png are not in the list at all, yet are handed to `pick` directly: the
  // check of a picked file does not rely on the listing. Each refusal is a single error, with no
  // "select" before it.
  const std::vector<std::pair<fs::path, std::string>> refused = {
      {dir / "pics/notes.txt",
       "error Cannot read the image " + pics + "/notes.txt: not a PNG or JPEG"},
      {dir / "pics/fake.png",
       "error Cannot read the image " + pics + "/fake.png: not a PNG or JPEG"},
      {dir / "pics/gone.png", "error Image file not found: " + pics + "/gone.png"},
      {dir / "pics/huge.png",
       "error The image " + pics + "/huge.png is too large (64 MB; at most 64 MB)"},
  };
  for (const auto& [file, error] : refused) {
    picker.BrowseImage(true, 1, 1);
    events.request.pick(file);
    EXPECT_EQ(poll(), std::vector<std::string>{error});
  }

  picker.BrowseImage(true, 1, 1);
  events.request.pick(dir / "pics/wide.png");
  EXPECT_TRUE(picker.decoding());  // decoded off the frame
  EXPECT_EQ(poll(), (std::vector<std::string>{"select " + pics + "/wide.png",
                                              "load " + pics + "/wide.png 40x20"}));
}

class GallerySceneTest : public BoardHostTest {
 protected:
  GallerySceneTest()
      : stub({{"PostScore.php", {"Done"}},
              {"GetMyScore.php", {"null"}},
              {"GetScore.php", {"null"}}}) {}
  // The editor open on a board whose desktop picker picks `galleryImage`.
  void EditWith(const fs::path& galleryImage) {
    // An empty path leaves no picture configured, which the picker reports as a cancel.
    Launch(stub.base(), {{"galleryImage", galleryImage.string()}});
    OpenBoard();
    ASSERT_TRUE(Settle());
    board().ButtonEditClick();
    Frames(1);
  }
  // Looked up on each call, because a test may launch again and the component of the earlier scene
  // must not be kept.
  AvatarChoose& upload() { return *Object("avatarUpload")->GetComponent<AvatarChoose>(); }
  IGalleryPicker& picker() { return *EngineServices::Current().outside->gallery; }

  TempDir dir;
  StubScores stub;
};

TEST_F(GallerySceneTest, APickedPictureBecomesTheAvatarScaledToAShorterSideOf128) {
  // The shorter side, 500, goes to 128, a factor of 0.256, so the longer side goes from 1000 to
  // 256.
  WritePng(dir / "wide.png", 1000, 500);
  EditWith(dir / "wide.png");
  LogLines log;
  upload().ButAvatarClick();
  ASSERT_TRUE(StepUntil([] { return Modules::imageAvatar != nullptr; }));
  EXPECT_EQ(Modules::imageAvatar->width(), 256);
  EXPECT_EQ(Modules::imageAvatar->height(), 128);
  EXPECT_EQ(Modules::useMyAvatar, 1);
  EXPECT_EQ(upload().GetComponent<Image>()->sprite->texture(), Modules::imageAvatar);
  EXPECT_EQ(log.Count("Image Location : " + (dir / "wide.png").string()), 2);  // select, load

  board().ButtonSaveClick();
  EXPECT_EQ(PlayerPrefs::GetInt("UseMyImage", 0), 1);
  // The own entry shows the picture of this run; the server never gets it.
  EXPECT_EQ(board().myAvatar->sprite->texture(), Modules::imageAvatar);
  // The save's post has to reach the stub before its last body is read.
  ASSERT_TRUE(Settle());
  EXPECT_NE(stub.Bodies("PostScore.php").back().find("indexAvatar=0"), std::string::npos);
}

TEST_F(GallerySceneTest, ACancelOrAFileThatIsNoPictureIsLoggedAndChangesNothing) {
  // The name passes as a picture, so it is the content that gets refused.
  Touch(dir / "notes.png", "hello");
  for (const auto& [file, line] : std::vector<std::pair<fs::path, std::string>>{
           {fs::path(), "Cancel by user"},
           {dir / "notes.png", "Error : Cannot read the image " + (dir / "notes.png").string()},
           {dir / "gone.png", "Error : Image file not found: " + (dir / "gone.png").string()}}) {
    SCOPED_TRACE(line);
    // Every case launches anew, so an avatar or flag left by one cannot hide a fault in the next.
    // The sprite to compare with is therefore taken after this call.
    EditWith(file);
    const SpritePtr before = upload().GetComponent<Image>()->sprite;
    LogLines log;
    upload().ButAvatarClick();
    Frames(3);
    ASSERT_TRUE(Settle());
    // `line` need only be part of the logged line; for notes.png the logged reason may follow the
    // path.
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(Modules::imageAvatar, nullptr);
    EXPECT_EQ(Modules::useMyAvatar, 0);
    EXPECT_EQ(upload().GetComponent<Image>()->sprite, before);
  }
}

TEST_F(GallerySceneTest, TheGalleryEntryListensToThePickerOnlyWhileItIsShown) {
  Launch(stub.base());
  // Other listeners may be attached already, so the test compares with this count and not with
  // zero.
  const size_t idle = picker().OnError.size();
  OpenBoard();
  board().ButtonEditClick();
  Frames(1);
  EXPECT_EQ(picker().OnError.size(), idle + 1);
  board().ButtonExitClick();
  // The count is read after 0.4 s of game time, which leaves the editor time to close.
  Wait(0.4f);
  EXPECT_EQ(picker().OnError.size(), idle);
}

TEST_F(GallerySceneTest, TheOnScreenGalleryPagesThroughTheFilesAndTakesATapADropOrTheBackKey) {
  Launch(stub.base());
  std::vector<fs::path> files;
  // The names run from p10 to p20, all with two digits, so name order is also number order. Eleven
  // files fill one page of nine and leave two for the second.
  for (int i = 0; i < 11; ++i) {
    files.push_back(dir / (std::string("p").append(std::to_string(10 + i)) + ".png"));
    WritePng(files.back(), 400, 200);
  }
  auto& gallery = *host->world().FindObjectOfType<GalleryBrowserPanel>();
  std::vector<std::string> answers;
  const auto show = [&] {
    gallery.ShowGallery({files, [&](const fs::path& p) { answers.push_back(p.filename()); },
                         [&] { answers.emplace_back("cancel"); }});
    Frames(1);
  };
  const auto cellsShown = [&] {
    int n = 0;
    // Children that are inactive or carry no GalleryCell add 0, so only cells on show are counted.
    for (Transform* c : Object("galleryGrid")->transform().children())
      n += c->gameObject()->activeSelf() && c->gameObject()->GetComponent<GalleryCell>();
    return n;
  };

  show();
  EXPECT_TRUE(gallery.isOpen());
  EXPECT_EQ(cellsShown(), 9);
  EXPECT_EQ(Text("galleryPage"), "Page 1 of 2");
  EXPECT_FALSE(Object("galleryPrev")->activeSelf());
  // Thumbnails are made in the background. Once none is pending, one more frame lets the panel put
  // them on its cells.
  ASSERT_TRUE(StepUntil([] { return PendingBackgroundPictures() == 0; }));
  Frames(1);
  // The first file sits at child 1, not child 0, so a cell's child index is its place on the page
  // plus one.
  GameObject& first = ChildAt(*Object("galleryGrid"), 1);
  const SpritePtr thumb = first.GetComponent<Image>()->sprite;
  ASSERT_TRUE(thumb && thumb->texture());
  EXPECT_EQ(thumb->texture()->width(), 160);  // a thumbnail, not the 400 x 200 picture
  EXPECT_EQ(TextOf(Child(first, "Name")), "p10.png");

  gallery.ButtonNextClick();
  EXPECT_EQ(cellsShown(), 2);
  EXPECT_EQ(Text("galleryPage"), "Page 2 of 2");
  EXPECT_FALSE(Object("galleryNext")->activeSelf());
  // A tap on the second cell's button: each cell's button picks its own file.
  ASSERT_TRUE(
      UiSystem::Current()->ClickButton(*ChildAt(*Object("galleryGrid"), 2).GetComponent<Button>()));
  // Child 2 is the second cell of page two: nine files before it plus one make index 10, which is
  // p20.png.
  EXPECT_EQ(answers, std::vector<std::string>{"p20.png"});
  EXPECT_FALSE(gallery.isOpen());
  gallery.PickCell(0);  // closed: nothing more
  EXPECT_EQ(answers.size(), 1u);

  show();
  InputFrame drop;
  // This file is neither listed nor on disk. The gallery hands a dropped path on as it is and
  // leaves checking it to whoever asked.
  drop.droppedFiles = {(dir / "dropped.png").string()};
  host->SetInput(drop);
  host->Frame();
  EXPECT_EQ(answers.back(), "dropped.png");

  show();
  host->QueueBack();
  host->Frame();
  EXPECT_EQ(answers.back(), "cancel");
  EXPECT_FALSE(gallery.isOpen());
  // One answer for each opening: p20.png, dropped.png and the cancel.
  EXPECT_EQ(answers.size(), 3u);

  // With no files the gallery still opens, shows its empty notice and waits for the player to
  // cancel instead of answering by itself.
  gallery.ShowGallery({{},
                       [&](const fs::path&) { answers.emplace_back("pick"); },
                       [&] { answers.emplace_back("cancel"); }});
  Frames(1);
  EXPECT_TRUE(Object("galleryEmpty")->activeSelf());
  EXPECT_EQ(cellsShown(), 0);
  gallery.ButtonCancelClick();
  EXPECT_EQ(answers.back(), "cancel");
}

}  // namespace
}  // namespace pp::test
