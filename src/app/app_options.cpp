/*
 * Turns argv into AppOptions with CLI11. Declare binds the flags and the scene straight to the
 * options and the rest to OptionTexts, whose checks run while the line is parsed; ParseAppOptions
 * then converts the texts and lays them over the default folders. AppUsage builds its help from
 * the same Declare, so the help and the parser cannot drift apart.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "app/whole_number.h"
#include "build_version.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"

namespace pp {
namespace {

// $VARIABLE/pulp-parade, else ~/HOME_PATH/pulp-parade (the XDG base directories).
std::filesystem::path XdgFolder(const char* variable, const char* homePath) {
  // An empty or relative value counts as unset, because the XDG rules accept absolute paths only.
  // With XDG_DATA_HOME=data and HOME=/home/me the saved keys go to
  // /home/me/.local/share/pulp-parade.
  if (const char* xdg = std::getenv(variable); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "pulp-parade";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / homePath / "pulp-parade";
  // With neither variable usable, the folder is relative to the working directory.
  return "pulp-parade-data";
}

// Checks that an option's text is a whole number from `min` to `max`. The number itself is dropped
// here; ParseAppOptions parses the kept text again with the same limits, so the limits in both
// places must match.
template <class T>
CLI::Validator WholeNumber(T min, T max) {
  return CLI::Validator(
      [min, max](std::string& text) {
        // CLI11 takes an empty string from a validator as acceptance and any other as the error
        // message, so ParseWhole's result is passed on as it is.
        T value{};
        return ParseWhole(text, min, max, value);
      },
      "");
}

// Accepts the texts `accept` takes; says what the option needs about any other.
CLI::Validator Accepting(bool (*accept)(const std::string&), const std::string& needs) {
  return CLI::Validator(
      [accept, needs](std::string& text) {
        return accept(text) ? std::string() : needs + ", got '" + text + "'";
      },
      "");
}

bool IsDate(const std::string& text) {
  LocalDateTime date;
  return ParseDate(text, date);
}

bool IsAddress(const std::string& text) {
  return Device::IsOpenableUrl(text);
}

// The texts of options that need checking before they are converted.
struct OptionTexts {
  // An empty text means the option was not given. `--autoplay` is the exception: ParseAppOptions
  // asks the parser for its count.
  std::string seed, frames, date, scoreServer, config, dataDir, script, assets, art, autoplay;
};

// CLI11 keeps references to the members of `o` and `t` and writes to them during parse(), so both
// must outlive that call.
void Declare(CLI::App& app, AppOptions& o, OptionTexts& t) {
  app.add_flag("--headless", o.headless, "run without a window or sound, at a fixed 1/60 s frame");
  // A bare --autoplay takes the default text, "bot"; a value other than the two listed is a parse
  // error.
  app.add_option("--autoplay", t.autoplay,
                 "a program plays by tapping: the bot (no value), or 'novice', a new player "
                 "tapping at a steady pace without aiming")
      ->expected(0, 1)
      ->default_str("bot")
      ->check(CLI::IsMember({"bot", "novice"}))
      ->type_name("[=novice]");
  app.add_option("--seed", t.seed, "seed of the random source, 0 to 2^64 - 1")
      ->check(WholeNumber<uint64_t>(0, UINT64_MAX))
      ->type_name("N");
  app.add_option("--data-dir", t.dataDir,
                 "one folder for the saved keys, settings and logs (default: saved keys in "
                 "$XDG_DATA_HOME/pulp-parade, config.json in $XDG_CONFIG_HOME/pulp-parade, "
                 "logs in $XDG_STATE_HOME/pulp-parade)")
      ->type_name("DIR");
  app.add_option("--date", t.date, "the device's local date, YYYY-MM-DD")
      ->check(Accepting(IsDate, "needs a real date as YYYY-MM-DD"))
      ->type_name("YYYY-MM-DD");
  app.add_option("--frames", t.frames, "run N frames and exit")
      ->check(WholeNumber<long>(0, LONG_MAX))
      ->type_name("N");
  app.add_option("--script", t.script,
                 "run driver commands from FILE or standard input (-), then exit")
      ->type_name("FILE");
  app.add_option("--score-server", t.scoreServer, "base address of the score server")
      ->check(Accepting(IsAddress, "needs an http:// or https:// address"))
      ->type_name("URL");
  app.add_flag("--offline", o.host.offline,
               "no network: every score-server request fails at once, for runs that must not "
               "depend on when answers arrive");
  app.add_option("--config", t.config, "settings file (JSON) over the defaults")->type_name("FILE");
  app.add_option("--assets", t.assets,
                 "content folder (default: assets beside the program, else "
                 "../share/pulp-parade/assets)")
      ->type_name("DIR");
  app.add_option("--art", t.art,
                 "generated sprites and sounds (default: art beside the program, else "
                 "../share/pulp-parade/art)")
      ->type_name("DIR");
  app.set_version_flag("--version", AppVersion(), "print the version and commit, and exit");
  app.add_option("--scene", o.host.scene, "scene to load, relative to the content folder")
      ->type_name("FILE");
}

}  // namespace

std::string AppVersion() {
  return std::string("pulp-parade ") + PP_VERSION + " (commit " + PP_COMMIT + ")";
}

std::string AppUsageError(const std::string& error) {
  return "pulp-parade: " + error + "\nRun 'pulp-parade --help' for the options.\n";
}

std::string AppUsage() {
  AppOptions o;
  OptionTexts texts;
  CLI::App app("The fruit-cutting game.", "pulp-parade");
  Declare(app, o, texts);
  return app.help();
}

// Each field of `o.host` set here starts from its default, and a later step replaces it only if
// its option was given. `error` must not be null, since a parse error is written to it unchecked.
bool ParseAppOptions(int argc, char** argv, AppOptions& o, std::string* error) {
  o.host = HostOptions::Defaults();
  o.host.dataDir = XdgFolder("XDG_DATA_HOME", ".local/share");
  o.host.configDir = XdgFolder("XDG_CONFIG_HOME", ".config");
  o.host.stateDir = XdgFolder("XDG_STATE_HOME", ".local/state");
  OptionTexts t;
  CLI::App app("The fruit-cutting game.", "pulp-parade");
  Declare(app, o, t);
  try {
    // CLI11's help and version requests are themselves ParseErrors, so their handlers must stand
    // before the general one, or --help would be reported as a wrong command line. Both return
    // before any text is converted.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    o.help = true;
    return true;
  } catch (const CLI::CallForVersion&) {
    o.version = true;
    return true;
  } catch (const CLI::ParseError& e) {
    *error = e.what();
    return false;
  }
  // The checks above passed, so these conversions succeed.
  if (!t.seed.empty()) {
    uint64_t seed = 0;
    ParseWhole<uint64_t>(t.seed, 0, UINT64_MAX, seed);
    o.host.seed = seed;
  }
  if (!t.frames.empty()) {
    long frames = 0;
    ParseWhole<long>(t.frames, 0, LONG_MAX, frames);
    // `--frames 0` stores a 0, which differs from the empty optional of a run without the option.
    o.frames = frames;
  }
  if (!t.date.empty()) {
    LocalDateTime d;
    ParseDate(t.date, d);
    o.host.date = std::array<int, 3>{d.year, d.month, d.day};
  }
  if (!t.dataDir.empty()) {  // one folder for everything
    o.host.dataDir = t.dataDir;
    // EngineHost takes an empty config or state folder to mean the data folder, so clearing the
    // XDG defaults set above brings all three together.
    o.host.configDir.clear();
    o.host.stateDir.clear();
  }
  if (!t.script.empty()) o.script = t.script;
  if (!t.assets.empty()) o.host.assetsDir = t.assets;
  if (!t.art.empty()) o.host.artDir = t.art;
  if (!t.scoreServer.empty()) o.host.settings["scoreServer"] = t.scoreServer;
  // Not a setting of the game: EngineHost::LoadSettings reads this key to add the file to its
  // list.
  if (!t.config.empty()) o.host.settings["configFile"] = t.config;
  // HostOptions is headless by default, so without this copy a windowed run would get the silent
  // audio.
  o.host.headless = o.headless;
  if (app.count("--autoplay") > 0) {
    o.autoplay = true;
    // A component type name, which EngineHost::Boot looks up after loading the scene; an
    // unregistered name fails the boot.
    o.host.extraComponents.emplace_back(t.autoplay == "novice" ? "NovicePlayer" : "AutoPlayer");
  }
  return true;
}

}  // namespace pp
