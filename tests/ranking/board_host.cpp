/*
 * Runs the game in-process against a chosen score server and reads back what its ranking screens
 * show. Launch builds the host that the other fixture methods work on, so it has to come first.
 * StepUntil and Settle then advance that host frame by frame, OpenBoard clicks its way in, and the
 * row, text and sprite readers look at the scene as it stands at that moment. Log capture and the
 * picture writers need no host.
 */
#include "board_host.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/components/engine_services.h"
#include "platform/core/world.h"
#include "platform/image/background_picture.h"
#include "platform/image/image_codec.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ranking/lead_board.h"
#include "state/modules.h"

namespace pp::test {

LogLines::LogLines() {
  SetLogSink([this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

LogLines::~LogLines() {
  // The sink holds a bare pointer to this object, so it must be gone before the lines are
  // destroyed.
  SetLogSink(nullptr);
}

int LogLines::Count(const std::string& part) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  // Counts lines, not occurrences: a line holding the part twice adds one.
  for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
  return n;
}

std::vector<std::string> LogLines::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::string PngBytes(int width, int height) {
  Texture texture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture.SetPixel(x, y,
                       {static_cast<uint8_t>(x * 255 / width),
                        static_cast<uint8_t>(y * 255 / height), 160, 255});
  // One pure red corner stands out from the gradient, whose blue is 160 throughout.
  texture.SetPixel(0, 0, Color32{255, 0, 0, 255});
  const std::vector<uint8_t> png = EncodePng(texture);
  return std::string(png.begin(), png.end());
}

void WritePng(const std::filesystem::path& file, int width, int height) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << PngBytes(width, height);
}

void WriteJpeg(const std::filesystem::path& file, int width, int height) {
  // Three bytes a pixel, all 200, give a flat grey. The cast comes first so that the product is
  // not computed in int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 200);
  stbi_write_jpg(file.c_str(), width, height, 3, pixels.data(), 90);
}

void BoardHostTest::Launch(const std::string& serverBase, nlohmann::json settings) {
  // The old host goes before the new one is built; assigning over it would let both exist for a
  // while. The data folder stays the same, so saved preferences reach the next launch.
  host.reset();
  Modules::Reset();
  HostOptions o = HostOptions::Defaults();
  o.dataDir = dataDir;
  o.seed = 1;
  o.date = {2024, 6, 14};
  settings["scoreServer"] = serverBase;
  o.settings = std::move(settings);
  host = std::make_unique<EngineHost>(o);
  std::string error;
  ASSERT_TRUE(host->Boot(&error)) << error;
  // These players have answered the name prompt before; its own tests live with the e2e ones.
  PlayerPrefs::SetInt("NameAsked", 1);
  Frames(2);
}

bool BoardHostTest::StepUntil(const std::function<bool()>& done) {
  // The limit is in real time, since answers arrive over real sockets however fast game time runs.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    host->Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

void BoardHostTest::OpenBoard() {
  auto* button = Object("leaderboardButton")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(UiSystem::Current()->ClickButton(*button));
  Frames(1);
}

bool BoardHostTest::Settle() {
  const auto idle = [] {
    HttpClient* http = EngineServices::Current().http;
    return (!http || http->inFlight() == 0) && PendingBackgroundPictures() == 0;
  };
  // A routine looks at a finished request at most 0.1 s of game time later and then sends the
  // next one or makes its picture, which shows again; half a second of game time idle in every
  // frame means nothing is left to come.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Each busy frame restarts the count: last busy at 2.3 s, the loop ends at about 2.8 s. Only
  // busy frames sleep, so the idle stretch passes quickly.
  for (double idleSince = host->gameTime(); host->gameTime() - idleSince < 0.5;) {
    if (std::chrono::steady_clock::now() > guard) return false;
    host->Frame();
    if (!idle()) {
      idleSince = host->gameTime();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  return true;
}

LeadBoard& BoardHostTest::board() const {
  auto* b = host->world().FindObjectOfType<LeadBoard>(true);
  if (!b) throw std::runtime_error("no LeadBoard in the scene");
  return *b;
}

GameObject& BoardHostTest::List(ScoreTier tier) const {
  // Indexed by the tier's value, so the order must match ScoreTier.
  const char* ids[] = {"listScoreA", "listScoreB", "listScoreC", "listScoreD"};
  return *Object(ids[static_cast<int>(tier)]);
}

int BoardHostTest::RowCount(ScoreTier tier) const {
  GameObject& list = List(tier);
  int rows = 0;
  // Child 0 is not a row, and hidden or destroyed children are passed over.
  for (int i = 1; i < list.transform().childCount(); ++i) {
    GameObject* row = list.transform().GetChild(i)->gameObject();
    if (row->activeSelf() && !row->isDestroyed()) ++rows;
  }
  return rows;
}

GameObject& BoardHostTest::Row(ScoreTier tier, int i) const {
  return ChildAt(List(tier), i + 1);
}

GameObject& BoardHostTest::Child(GameObject& o, const std::string& name) {
  for (Transform* c : o.transform().children())
    if (c->gameObject()->name == name) return *c->gameObject();
  throw std::runtime_error("no child " + name + " of " + o.name);
}

GameObject& BoardHostTest::ChildAt(GameObject& o, int i) {
  Transform* c = o.transform().GetChild(i);
  if (!c) throw std::runtime_error("no child " + std::to_string(i) + " of " + o.name);
  return *c->gameObject();
}

std::string BoardHostTest::TextOf(GameObject& o) {
  // Qualified because the member function Text hides the component type here.
  auto* t = o.GetComponent<pp::Text>();
  return t ? t->text : "<no text>";
}

std::string BoardHostTest::SpriteOf(GameObject& o) {
  auto* i = o.GetComponent<Image>();
  // A missing component reads differently from an image without a sprite, which gives an empty
  // string.
  if (!i) return "<no image>";
  return i->sprite ? i->sprite->name : "";
}

std::string BoardHostTest::Text(const std::string& id) const {
  return TextOf(*Object(id));
}

std::string BoardHostTest::Sprite(const std::string& id) const {
  return SpriteOf(*Object(id));
}

}  // namespace pp::test
