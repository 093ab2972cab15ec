// Runs pp-artgen as the build does and checks what it leaves behind: every recipe has its
// picture or sound, files decode at their declared sizes, nothing is blank, silent or clipped,
// output does not depend on the thread count, and broken recipes fail cleanly.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Outcome of one generator run: the exit code that tells success from failure, and the whole of
// stderr for matching messages.
struct RunResult {
  int exitCode;
  std::string errors;
};

// Runs the tool through the shell and waits for it. The arguments are not quoted, so paths in them
// must hold no spaces or shell characters. The scratch directory must already exist, because the
// shell opens stderr.txt there before the tool starts; each run in the same directory overwrites
// that log.
RunResult RunArtgen(const std::string& args, const fs::path& scratch) {
  fs::path log = scratch / "stderr.txt";
  std::string cmd = std::string(PP_ARTGEN_PATH) + " " + args + " > /dev/null 2> " + log.string();
  int status = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  // std::system returns a wait status, not an exit code, so it has to be unpacked. A crash shows
  // up as -1 or as a shell code above 128, and neither can be mistaken for the 0, 1 or 2 that the
  // tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Throws on a missing or malformed file, which ends the running test as a failure.
Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in);
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error, so callers notice it by comparing the content.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id keeps test processes running side by side out of each other's directories, and
// the removal clears what an earlier process with the same id left. Within one process each name
// must be used by one test at a time, since a second call wipes the first directory.
fs::path FreshDir(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("pp_artgen_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The zeros stay in place when a file is not a WAV, so the format checks fail on them without a
// separate error flag.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Reads a little-endian number of up to four bytes, starting from the highest one: bytes 0x22 0x56
// give 0x56, then 0x5622, which is 22050. The cast to uint8_t stops bytes above 0x7F from being
// sign-extended. The caller must make sure that the bytes lie inside the string.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// A small reader of its own, so the sounds are checked without relying on the generator's code. It
// walks the chunks and skips tags it does not know. Samples are taken as 16-bit whatever the
// format chunk says, which is why the sound test also checks the bit depth.
Wav ReadWav(const fs::path& file) {
  std::string b = ReadBytes(file);
  Wav w;
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  // Chunks begin after the 12-byte RIFF header. Each has a 4-byte tag and a 4-byte size, so its
  // body starts at offset 8.
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string tag = b.substr(at, 4);
    uint32_t size = Le(b, at + 4, 4);
    if (tag == "fmt ") {
      // Inside the format body the channel count is at 2, the rate at 4 and the bit depth at 14;
      // adding the 8 header bytes gives 10, 12 and 22.
      w.channels = static_cast<int>(Le(b, at + 10, 2));
      w.rate = static_cast<int>(Le(b, at + 12, 4));
      w.bits = static_cast<int>(Le(b, at + 22, 2));
    } else if (tag == "data") {
      // The first bound keeps to the declared size, the second to the real end of the file. A
      // truncated file therefore yields fewer samples than it declares, and the frame count check
      // catches it.
      for (size_t i = 0; i + 1 < size && at + 8 + i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
    }
    at += 8 + size;
  }
  return w;
}

// The generator runs once on the real recipes for the whole suite.
class RealRecipes : public ::testing::Test {
 protected:
  // The art goes into a subdirectory so that the stderr log stays outside the generated files. The
  // manifest is read only after the exit code is known to be 0, so a failed run is reported with
  // the tool's own error text and not as a parse error.
  static void SetUpTestSuite() {
    out_ = new fs::path(FreshDir("real"));
    RunResult r = RunArtgen(
        std::string("--recipes ") + PP_ART_RECIPES_DIR + " --out " + (*out_ / "art").string(),
        *out_);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    manifest_ = new Json(ReadJson(*out_ / "art" / "manifest.json"));
    recipes_ = new Json(ReadJson(fs::path(PP_ART_RECIPES_DIR) / "sprites.json"));
  }
  // Also works after a setup that stopped early: the JSON pointers are then still null, and
  // deleting null does nothing.
  static void TearDownTestSuite() {
    fs::remove_all(*out_);
    delete out_;
    delete manifest_;
    delete recipes_;
  }

  // The manifest is not const here, so looking up an unknown name does not fail: it adds a null
  // entry and returns that. Callers that need the sprite to exist must check for an object, and
  // the added entry stays in the shared manifest.
  static const Json& Sprite(const std::string& name) { return (*manifest_)["sprites"][name]; }

  // Static because the test framework builds a new fixture object for each test while the
  // generated art is shared. They are pointers so that nothing is created before the suite's setup
  // runs.
  static fs::path* out_;
  static Json* manifest_;
  static Json* recipes_;
};

fs::path* RealRecipes::out_ = nullptr;
Json* RealRecipes::manifest_ = nullptr;
Json* RealRecipes::recipes_ = nullptr;

// Comparing whole sets catches both a recipe without output and an output without a recipe. A
// fruit counts three times: kind "apple" expects fruit_apple, fruit_apple_half_l and
// fruit_apple_half_r. Repeated names collapse in a set, so duplicates are not noticed here.
TEST_F(RealRecipes, ManifestListsExactlyTheRecipeEntries) {
  std::set<std::string> expected, listed;
  for (const Json& f : (*recipes_)["fruits"])
    for (const char* suffix : {"", "_half_l", "_half_r"})
      expected.insert("fruit_" + f["kind"].get<std::string>() + suffix);
  for (const Json& s : (*recipes_)["sprites"]) expected.insert(s["name"].get<std::string>());
  for (auto& [name, entry] : (*manifest_)["sprites"].items()) listed.insert(name);
  EXPECT_EQ(listed, expected);

  std::set<std::string> expectedSounds, listedSounds;
  Json sounds = ReadJson(fs::path(PP_ART_RECIPES_DIR) / "sounds.json");
  for (const Json& s : sounds["sounds"]) expectedSounds.insert(s["name"].get<std::string>());
  for (auto& [name, entry] : (*manifest_)["sounds"].items()) listedSounds.insert(name);
  EXPECT_EQ(listedSounds, expectedSounds);
}

// The names are written out here and not taken from the recipes. Deleting or renaming a recipe
// changes both sides of the previous test equally and passes there, but it fails here.
TEST_F(RealRecipes, HoldsEveryNameTheGameUses) {
  std::vector<std::string> sprites = {"juice_splash",
                                      "juice_drop",
                                      "cut_flash",
                                      "bomb",
                                      "bomb_gold",
                                      "explosion",
                                      "explosion_particle",
                                      "smoke_puff",
                                      "circle",
                                      "vignette",
                                      "flash_white",
                                      "wheel_wood",
                                      "wheel_citrus",
                                      "wheel_donut",
                                      "wheel_hub",
                                      "toss_basket",
                                      "toss_crate",
                                      "mixer_jar",
                                      "mixer_base",
                                      "mixer_fill_layer",
                                      "funnel_left",
                                      "funnel_right",
                                      "drink_glass",
                                      "coin",
                                      "coin_icon",
                                      "life_full",
                                      "life_empty",
                                      "bar_bg",
                                      "bar_fill_level",
                                      "bar_fill_timer",
                                      "bar_glow",
                                      "bar_cocktail_bg",
                                      "bar_fill_boost",
                                      "boost_icon",
                                      "bg_sunset_beach",
                                      "bg_berry_kitchen",
                                      "bg_tropical_jungle",
                                      "bg_xmas_night",
                                      "bg_xmas_cabin",
                                      "bg_xmas_snow",
                                      "panel",
                                      "panel_small",
                                      "button_green",
                                      "button_orange",
                                      "button_red",
                                      "button_blue",
                                      "button_purple",
                                      "button_round",
                                      "icon_home",
                                      "icon_video",
                                      "icon_coin",
                                      "icon_trophy",
                                      "icon_knife_shop",
                                      "icon_sound_on",
                                      "icon_close",
                                      "icon_share",
                                      "icon_star",
                                      "icon_lock",
                                      "icon_edit",
                                      "icon_gallery",
                                      "ribbon_title",
                                      "star_big",
                                      "confetti",
                                      "tap_hand",
                                      "glow_ring",
                                      "avatar_browse",
                                      "row_top1",
                                      "row_top2",
                                      "row_top3",
                                      "row_top4",
                                      "row_other",
                                      "crown_small"};
  // Knives, cocktails and badges count from 0, avatars from 1, so the last avatar is avatar_8
  // while the last knife is knife_7.
  for (int i = 0; i < 8; ++i) sprites.push_back("knife_" + std::to_string(i));
  for (int i = 0; i < 8; ++i) sprites.push_back("cocktail_" + std::to_string(i));
  for (int i = 0; i < 6; ++i) sprites.push_back("badge_" + std::to_string(i));
  for (int i = 1; i <= 8; ++i) sprites.push_back("avatar_" + std::to_string(i));
  // A missing sprite comes back as null, which is not an object, so the loop goes on and names
  // every absent one in a single run.
  for (const std::string& name : sprites) EXPECT_TRUE(Sprite(name).is_object()) << name;
  EXPECT_GE((*recipes_)["fruits"].size(), 12u);

  for (const char* name :
       {"throw",      "knife_idle",     "knife_idle_2", "throw_2",   "cut",       "cut_2",
        "bomb",       "miss",           "blend",        "splash",    "coin",      "coins",
        "warning",    "wow_1",          "wow_2",        "wow_3",     "button",    "buy",
        "not_enough", "level_complete", "level_failed", "new_badge", "new_knife", "drink_served"})
    EXPECT_TRUE((*manifest_)["sounds"][name].is_object()) << name;
}

TEST_F(RealRecipes, PicturesDecodeAtTheirSizeAndAreNotBlank) {
  // Recipes marked "plain" may be a single colour, so they are excused from the colour count below
  // but not from the size and visibility checks.
  std::set<std::string> plain;
  for (const Json& s : (*recipes_)["sprites"])
    if (s.value("plain", false)) plain.insert(s["name"].get<std::string>());
  for (auto& [name, entry] : (*manifest_)["sprites"].items()) {
    int w = 0, h = 0, n = 0;
    fs::path file = *out_ / "art" / entry["file"].get<std::string>();
    // The final 4 makes the decoder deliver RGBA whatever the file holds, which the four-byte
    // pixel steps below depend on; n receives the file's own channel count.
    stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << name;
    EXPECT_EQ(w, entry["w"].get<int>()) << name;
    EXPECT_EQ(h, entry["h"].get<int>()) << name;
    int visible = 0;
    std::set<uint32_t> colors;
    for (int i = 0; i < w * h; ++i) {
      // Pixels with an alpha of 16 or less out of 255 count as empty, so a faint haze cannot pass
      // for a picture.
      if (px[i * 4 + 3] <= 16) continue;
      ++visible;
      // Alpha is part of the packed value, so one colour fading out over many alpha levels counts
      // as many colours and is not flat.
      colors.insert(static_cast<uint32_t>(px[i * 4]) << 24 | px[i * 4 + 1] << 16 |
                    px[i * 4 + 2] << 8 | px[i * 4 + 3]);
    }
    stbi_image_free(px);
    // At least a twentieth of the area must be visible: 819 pixels for a 128 by 128 picture.
    EXPECT_GE(visible, w * h / 20) << name << " is almost empty";
    if (!plain.count(name)) {
      EXPECT_GT(colors.size(), 8u) << name << " is flat";
    }
  }
}

// A sprite's size in the world is its pixel size divided by its ppu, so changing either one alone
// moves the result. The full-screen pictures are 5.625 by 10 units, a 9:16 portrait screen.
TEST_F(RealRecipes, WorldSizesFitTheScreen) {
  struct Case {
    const char* name;
    float worldW, worldH;
  };
  const Case cases[] = {
      {"fruit_apple", 0.75f, 0.75f}, {"bomb", 0.75f, 0.75f},      {"knife_0", 0.35f, 1.4f},
      {"wheel_wood", 3, 3},          {"toss_crate", 2.2f, 1.2f},  {"mixer_jar", 1.6f, 2},
      {"coin", 0.35f, 0.35f},        {"bar_bg", 3.6f, 0.35f},     {"bg_xmas_snow", 5.625f, 10},
      {"vignette", 5.625f, 10},      {"flash_white", 5.625f, 10}, {"panel", 4.6f, 4},
      {"button_green", 1.8f, 0.6f},  {"row_other", 4.8f, 0.7f}};
  for (const Case& c : cases) {
    const Json& e = Sprite(c.name);
    float ppu = e["ppu"].get<float>();
    // The tolerance grows with the expected size: 0.035 units for the coin's 0.35 width, 0.5625
    // for a background's 5.625.
    EXPECT_NEAR(e["w"].get<float>() / ppu, c.worldW, c.worldW * 0.1f) << c.name;
    EXPECT_NEAR(e["h"].get<float>() / ppu, c.worldH, c.worldH * 0.1f) << c.name;
  }
}

// The halves must match the whole in height and ppu, so that they appear at the same scale when
// they replace it. Their width may be anywhere between 35 and 65 percent of the whole, so the cut
// need not be exactly central.
TEST_F(RealRecipes, FruitHalvesAreHalfAsWideAndCarryTheJuice) {
  for (const Json& f : (*recipes_)["fruits"]) {
    std::string whole = "fruit_" + f["kind"].get<std::string>();
    for (const char* side : {"_half_l", "_half_r"}) {
      const Json& half = Sprite(whole + side);
      float share = half["w"].get<float>() / Sprite(whole)["w"].get<float>();
      EXPECT_GT(share, 0.35f) << whole << side;
      EXPECT_LT(share, 0.65f) << whole << side;
      EXPECT_EQ(half["h"], Sprite(whole)["h"]) << whole << side;
      EXPECT_EQ(half["ppu"], Sprite(whole)["ppu"]) << whole << side;
      EXPECT_EQ(half["juice"], Sprite(whole)["juice"]) << whole << side;
    }
    const Json& juice = Sprite(whole)["juice"];
    ASSERT_EQ(juice.size(), 4u) << whole;
    // Juice channels are fractions from 0 to 1, not bytes from 0 to 255.
    for (const Json& ch : juice) EXPECT_TRUE(ch.get<float>() >= 0 && ch.get<float>() <= 1) << whole;
  }
}

// Checks the WAV file against both fixed values and its manifest entry, then measures loudness
// over all samples.
TEST_F(RealRecipes, SoundsHaveTheirFramesAndAreAudibleButNeverClip) {
  for (auto& [name, entry] : (*manifest_)["sounds"].items()) {
    Wav w = ReadWav(*out_ / "art" / entry["file"].get<std::string>());
    EXPECT_EQ(w.channels, 1) << name;
    EXPECT_EQ(w.bits, 16) << name;
    EXPECT_EQ(w.rate, 22050) << name;
    EXPECT_EQ(entry["rate"], 22050) << name;
    // Samples and frames can be compared directly only because the sounds are mono; with two
    // channels there would be twice as many samples.
    ASSERT_EQ(w.samples.size(), entry["frames"].get<size_t>()) << name;
    int peak = 0;
    double energy = 0;
    for (int16_t s : w.samples) {
      // Widened to int first, so that -32768 becomes 32768 and counts as clipping.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += static_cast<double>(s) * s;
    }
    // The divisor is at least 1, so an empty sound gives an rms of 0 and fails the checks below
    // without dividing by zero.
    double rms = std::sqrt(energy / std::max<size_t>(w.samples.size(), 1));
    EXPECT_LT(peak, 32000) << name << " clips";
    EXPECT_GT(peak, 3000) << name << " is nearly silent";
    // The peak alone would accept a single click. One sample of 20000 in a second of silence
    // passes the peak check, but its rms is 20000 / sqrt(22050), about 135, and fails here.
    EXPECT_GT(rms, 300) << name << " is nearly silent";
    // Effects are short; the looping music tracks may take the format's whole ten seconds.
    const size_t longest = name.starts_with("music_") ? 22050u * 10 : 22050u * 3;
    EXPECT_LE(w.samples.size(), longest) << name << " is too long";
  }
}

// A small recipe set built from real entries, generated on one thread and on several.
TEST(ArtgenOutput, IsTheSameBytesWhateverTheThreadCount) {
  fs::path dir = FreshDir("determinism");
  Json sprites = ReadJson(fs::path(PP_ART_RECIPES_DIR) / "sprites.json");
  Json sounds = ReadJson(fs::path(PP_ART_RECIPES_DIR) / "sounds.json");
  // The templates are copied whole because the chosen entries may refer to them by name. The fixed
  // indexes need at least three fruits and nine sounds in the real recipes.
  Json small = {{"templates", sprites["templates"]},
                {"fruits", Json::array({sprites["fruits"][0], sprites["fruits"][2]})},
                {"sprites", Json::array()}};
  for (const Json& s : sprites["sprites"]) {
    std::string name = s["name"];
    if (name == "juice_splash" || name == "knife_7" || name == "bg_xmas_night" ||
        name == "badge_0" || name == "button_green")
      small["sprites"].push_back(s);
  }
  Json fewSounds = {{"templates", sounds["templates"]},
                    {"sounds", Json::array({sounds["sounds"][0], sounds["sounds"][8]})}};
  fs::create_directories(dir / "recipes");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // generator reads it.
  std::ofstream(dir / "recipes" / "sprites.json") << small.dump();
  std::ofstream(dir / "recipes" / "sounds.json") << fewSounds.dump();
  std::string recipes = "--recipes " + (dir / "recipes").string();
  ASSERT_EQ(RunArtgen(recipes + " --threads 1 --out " + (dir / "a").string(), dir).exitCode, 0);
  ASSERT_EQ(RunArtgen(recipes + " --threads 4 --out " + (dir / "b").string(), dir).exitCode, 0);
  int files = 0;
  // The twin is found by the path relative to the output root. If the second run did not write it,
  // it reads as empty and the comparison fails.
  for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
    if (!e.is_regular_file()) continue;
    ++files;
    fs::path twin = dir / "b" / fs::relative(e.path(), dir / "a");
    EXPECT_EQ(ReadBytes(e.path()), ReadBytes(twin)) << twin;
  }
  // One manifest, two fruits with three pictures each, five sprites and two sounds make 14 files.
  // The count also fails when one of the five sprite names above no longer exists in the recipes,
  // or when both runs write nothing and so agree.
  EXPECT_EQ(files, 1 + 2 * 3 + 5 + 2);
  fs::remove_all(dir);
}

// One pair of recipe files in which just one is broken, so the expected message can only come from
// that one. The label becomes both the test's name and its directory, so it must be unique and
// made of letters, digits and underscores.
struct BrokenCase {
  const char* label;
  const char* sprites;
  const char* sounds;
  const char* message;  // expected in the error text
};

class BrokenRecipes : public ::testing::TestWithParam<BrokenCase> {};

// Partner for the cases with broken sprites: one sine voice lasting a tenth of a second.
constexpr const char* kGoodSounds =
    R"({"sounds": [{"name": "beep", "length": 0.1, "voices": [{"wave": "sine", "freq": 880}]}]})";
// Partner for the cases with broken sounds: one red square of 8 pixels at 8 per unit, so one unit
// wide.
constexpr const char* kGoodSprites =
    R"({"sprites": [{"name": "dot", "size": [8, 8], "ppu": 8, "layers": [{"op": "fill", "paint": "#ff0000"}]}]})";

// Writes the pair into a fresh directory, runs the tool on it and checks the exit code, the common
// error prefix and the case's own message separately, so a failure shows which part changed.
TEST_P(BrokenRecipes, FailWithAClearMessageAndNoManifest) {
  const BrokenCase& c = GetParam();
  fs::path dir = FreshDir(c.label);
  fs::create_directories(dir / "recipes");
  std::ofstream(dir / "recipes" / "sprites.json") << c.sprites;
  std::ofstream(dir / "recipes" / "sounds.json") << c.sounds;
  RunResult r = RunArtgen(
      "--recipes " + (dir / "recipes").string() + " --out " + (dir / "out").string(), dir);
  // Bad recipes must give 1; code 2 is what the command line test expects for wrong usage.
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  EXPECT_NE(r.errors.find("pp-artgen: error:"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  // A manifest must not appear after a failure, so its presence can be taken to mean that the run
  // succeeded.
  EXPECT_FALSE(fs::exists(dir / "out" / "manifest.json"));
  fs::remove_all(dir);
}

// Several messages also pin down where the fault lies, as in "sprites[0] (a): layer 0", which
// gives the list index, the entry's name and the layer. In missing_var the template uses $c and
// the entry gives it no value. The last case writes an empty sounds.json, so the file opens and
// parsing is what fails. The lambda names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecipes,
    ::testing::Values(
        BrokenCase{"not_json", "{\"sprites\": [", kGoodSounds, "sprites.json: not valid JSON"},
        BrokenCase{"not_object", "[1, 2]", kGoodSounds, "top level must be an object"},
        BrokenCase{
            "unknown_op",
            R"({"sprites": [{"name": "a", "size": [8, 8], "ppu": 8, "layers": [{"op": "smear"}]}]})",
            kGoodSounds, "sprites[0] (a): layer 0: unknown layer op \"smear\""},
        BrokenCase{
            "bad_shape",
            R"({"sprites": [{"name": "a", "size": [8, 8], "ppu": 8, "layers": [{"op": "fill", "paint": "#ffffff", "shape": {"type": "circle"}}]}]})",
            kGoodSounds, "missing \"r\""},
        BrokenCase{
            "bad_colour",
            R"({"sprites": [{"name": "a", "size": [8, 8], "ppu": 8, "layers": [{"op": "fill", "paint": "#ggg"}]}]})",
            kGoodSounds, "bad colour"},
        BrokenCase{"huge_size",
                   R"({"sprites": [{"name": "a", "size": [100000, 8], "ppu": 8, "layers": []}]})",
                   kGoodSounds, "\"size\" must be 1..2048"},
        BrokenCase{"no_template", R"({"sprites": [{"name": "a", "template": "nope"}]})",
                   kGoodSounds, "unknown template \"nope\""},
        BrokenCase{
            "missing_var",
            R"({"templates": {"t": {"size": [8, 8], "ppu": 8, "layers": [{"op": "fill", "paint": "$c"}]}}, "sprites": [{"name": "a", "template": "t"}]})",
            kGoodSounds, "no value for \"$c\""},
        BrokenCase{"bad_name",
                   R"({"sprites": [{"name": "../evil", "size": [8, 8], "ppu": 8, "layers": []}]})",
                   kGoodSounds, "bad name"},
        BrokenCase{
            "twice",
            R"({"sprites": [{"name": "a", "size": [8, 8], "ppu": 8, "layers": []}, {"name": "a", "size": [8, 8], "ppu": 8, "layers": []}]})",
            kGoodSounds, "defined twice"},
        BrokenCase{
            "bad_font",
            R"({"sprites": [{"name": "a", "size": [8, 8], "ppu": 8, "layers": [{"op": "text", "text": "x", "size": 8, "center": [4, 4], "font": "NoSuchFont"}]}]})",
            kGoodSounds, "cannot open font"},
        BrokenCase{
            "bad_fruit",
            R"({"fruits": [{"kind": "x", "size": [8, 8], "ppu": 8, "layers": [], "juice": "#ffffff"}]})",
            kGoodSounds, "missing \"cut\""},
        BrokenCase{"bad_wave", kGoodSprites,
                   R"({"sounds": [{"name": "s", "length": 0.1, "voices": [{"wave": "kazoo"}]}]})",
                   "sounds[0] (s): voice 0: unknown wave \"kazoo\""},
        BrokenCase{"long_sound", kGoodSprites,
                   R"({"sounds": [{"name": "s", "length": 600, "voices": [{"wave": "sine"}]}]})",
                   "\"length\" must be 0..10 seconds"},
        BrokenCase{
            "bad_note", kGoodSprites,
            R"({"sounds": [{"name": "s", "length": 0.5, "voices": [{"wave": "sine", "notes": [["a", 1, 2]]}]}]})",
            "voice 0"},
        BrokenCase{"no_sounds_file", kGoodSprites, "", "sounds.json: not valid JSON"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

// Separates two kinds of failure by exit code: 1 when the command line is well formed but the
// recipes cannot be opened, 2 when the command line itself is wrong.
TEST(ArtgenCommandLine, MissingRecipesAndBadUsageAreReported) {
  fs::path dir = FreshDir("usage");
  RunResult missing =
      RunArtgen("--recipes " + (dir / "none").string() + " --out " + (dir / "out").string(), dir);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("cannot open"), std::string::npos) << missing.errors;
  // Leaves out --recipes, which must bring up the usage text.
  RunResult usage = RunArtgen("--out " + (dir / "out").string(), dir);
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.errors.find("usage:"), std::string::npos) << usage.errors;
  RunResult unknown = RunArtgen("--colour blue", dir);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.errors.find("unknown option \"--colour\""), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
