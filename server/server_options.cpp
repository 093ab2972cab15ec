#include "server/server_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "build_version.h"
#include "server/art_pictures.h"
#include "server/device_token.h"
#include "server/play_files.h"

namespace pp {
namespace {

// "HOST:PORT" or "[IPV6]:PORT".
std::string ParseListen(const std::string& text, ServerOptions& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return "--listen wants HOST:PORT";
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  int port = -1;
  const std::string_view digits = std::string_view(text).substr(colon + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535) {
    return "--listen wants a port from 0 to 65535";
  }
  options.host = host;
  options.port = port;
  return {};
}

// The parser writes straight into `options`; both live as long as the parse.
std::unique_ptr<CLI::App> MakeParser(ServerOptions& options) {
  auto app = std::make_unique<CLI::App>("pulp-scores: the game's score server", "pulp-scores");
  app->set_help_flag("-h,--help", "print this help and exit");
  app->set_version_flag("--version", ServerVersion(), "print the version and commit, and exit");
  app->set_config("--config", "",
                  "settings file, one \"name = value\" a line named as the long options");
  // A name the server does not know is a mistake in the file, never skipped.
  app->allow_config_extras(CLI::config_extras_mode::error);
  app->option_defaults()->always_capture_default();
  app->add_option_function<std::string>(
         "--listen",
         [&options](const std::string& text) {
           if (const std::string error = ParseListen(text, options); !error.empty()) {
             throw CLI::ValidationError(error);
           }
         },
         "address to serve on, HOST:PORT or [IPV6]:PORT; port 0 picks a free one")
      ->default_str("127.0.0.1:8088");
  app->add_option("--threads", options.threads, "request threads, each serving many connections")
      ->check(CLI::Range(1, 1024));
  app->add_option("--data-dir", options.dataDir, "folder of the SQLite file and the avatars");
  app->add_option("--avatars", options.avatarsDir, "avatar pictures folder")
      ->default_str("DATA_DIR/avatars");
  app->add_option("--art", options.artDir, "generated pictures (built-in avatars, knives)")
      ->default_str("art/sprites beside the executable, else ../share/pulp-scores/art/sprites");
  app->add_option("--play", options.playDir, "the browser build of the game, served at /play/")
      ->default_str("../web/play beside the executable");
  app->add_option("--db", options.db, "sqlite, sqlite:PATH or postgresql://...");
  app->add_option_function<std::string>(
         "--sync",
         [&options](const std::string& mode) {
           options.sync = mode == "full" ? SqliteSync::kFull : SqliteSync::kNormal;
         },
         "SQLite commit: survive a process kill (normal) or also a power loss (full)")
      ->check(CLI::IsMember({"normal", "full"}))
      ->default_str("normal");
  app->add_option("--access-log", options.accessLog, "- (standard output), off, or a file");
  app->add_option("--port-file", options.portFile, "write the bound port here once listening");
  app->add_option("--read-timeout", options.readTimeoutSeconds,
                  "seconds a client may stay silent mid-request")
      ->check(CLI::Range(1, 3600));
  app->add_option("--request-deadline", options.requestDeadlineSeconds,
                  "seconds a whole request may take to arrive, however it trickles; 0: none")
      ->check(CLI::Range(0, 3600));
  app->add_option("--keep-alive", options.keepAliveSeconds,
                  "seconds an idle connection is kept between requests")
      ->check(CLI::Range(0, 3600));
  app->add_option("--max-body", options.maxBodyBytes, "largest request body accepted")
      ->check(CLI::Range(256, 64 << 20));
  app->add_option("--max-connections", options.maxConnections, "open connections at most")
      ->check(CLI::Range(1, 1000000));
  app->add_option("--max-connections-per-address", options.maxConnectionsPerAddress,
                  "open connections from one client address at most")
      ->check(CLI::Range(1, 1000000));
  app->add_option("--connection-memory", options.connectionMemoryBytes,
                  "buffer of one connection, which bounds the request line and headers")
      ->check(CLI::Range(4096, 1 << 20));
  app->add_option("--post-rate", options.postRate,
                  "posts per second one client address may make on average; 0: no limit")
      ->check(CLI::Range(0.0, 1e9));
  app->add_option("--post-burst", options.postBurst, "posts one client address may make at once")
      ->check(CLI::Range(1, 1000000000));

  CLI::App* import = app->add_subcommand(
      "avatar-import", "store DEVICE_ID's avatar picture (a JPEG of at most 1 MiB)");
  import->add_option("DEVICE_ID PICTURE", options.arguments, "device id and picture file")
      ->expected(2)
      ->required();
  import->callback([&options] { options.command = "avatar-import";
});
// --data-dir and --avatars may stand after the subcommand too.
import->fallthrough();
return app;
}  // namespace

}  // namespace pp

std::string ServerOptions::AvatarsFolder() const {
  if (!avatarsDir.empty()) return avatarsDir;
  return (std::filesystem::path(dataDir) / "avatars").string();
}

std::string ServerOptions::ArtFolder() const {
  if (!artDir.empty()) return artDir;
  return ArtPictures::DefaultFolder().string();
}

std::string ServerOptions::PlayFolder() const {
  if (!playDir.empty()) return playDir;
  return PlayFiles::DefaultFolder().string();
}

ServerOptions ParseServerOptions(int argc, const char* const* argv) {
  ServerOptions options;
  const auto app = MakeParser(options);
  try {
    app->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    options.help = true;
  } catch (const CLI::CallForVersion&) {
    options.version = true;
  } catch (const CLI::ParseError& error) {
    throw std::invalid_argument(error.what());
  }
  return options;
}

std::string ServerVersion() {
  return std::string("pulp-scores ") + PP_VERSION + " (commit " + PP_COMMIT + ")";
}

std::string ServerUsage() {
  ServerOptions defaults;
  return MakeParser(defaults)->help();
}

}  // namespace pp
