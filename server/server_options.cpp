#include "server/server_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string_view>

#include "build_version.h"
#include "server/admin_command.h"
#include "server/art_pictures.h"
#include "server/device_token.h"
#include "server/play_files.h"

namespace pp {
namespace {

// "HOST:PORT" or "[IPV6]:PORT".
std::string ParseListen(const std::string& text, ServerOptions& options) {
  // The last colon divides host from port, since an IPv6 host has colons of its own: "[::1]:8088"
  // splits into "[::1]" and "8088", and the brackets then come off to leave "::1".
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return "--listen wants HOST:PORT";
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  int port = -1;
  const std::string_view digits = std::string_view(text).substr(colon + 1);
  // from_chars must use up all the digits, which refuses "80x"; empty text and numbers too large
  // for int come back as an error, and "-1" parses but falls to the range test.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535) {
    return "--listen wants a port from 0 to 65535";
  }
  // Written only after every check, so a refused text leaves host and port as they were.
  options.host = host;
  options.port = port;
  return {};
}

bool EnvironmentSets(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr && *value != '\0';
}

// The config file's settings without those the environment sets: CLI11 reads the file before
// the environment and lets neither replace a value already given, so the environment could not
// override the file otherwise.
class EnvironmentFirstConfig : public CLI::ConfigTOML {
 public:
  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
    std::vector<CLI::ConfigItem> items = CLI::ConfigTOML::from_config(input);
    std::erase_if(items, [](const CLI::ConfigItem& item) {
      return item.parents.empty() && EnvironmentSets(OptionEnvironmentName(item.name));
    });
    return items;
  }
};

// The options the environment and the config file do not set.
bool IsCommandOnly(const CLI::Option& option) {
  const auto& names = option.get_lnames();
  return names.empty() || names[0] == "help" || names[0] == "version" || names[0] == "config" ||
         names[0] == "print-config";
}

bool GivenAsFlag(const std::string& longName, int argc, const char* const* argv) {
  const std::string flag = "--" + longName;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == flag || arg.starts_with(flag + "=")) return true;
  }
  return false;
}

// Every setting as `name = value  # source`, readable back as a config file.
std::string PrintConfig(const CLI::App& app, const ServerOptions& options, int argc,
                        const char* const* argv) {
  // Defaults that name a folder relative to another setting, shown resolved.
  const std::map<std::string, std::string> resolved = {{"avatars", options.AvatarsFolder()},
                                                       {"art", options.ArtFolder()}};
  std::string text =
      "# pulp-scores settings in effect (flag > PULP_SCORES_* environment > config file > "
      "default)\n";
  if (const std::string file = app.get_config_ptr()->as<std::string>(); !file.empty()) {
    text += "# config file: " + file + "\n";
  }
  for (const CLI::Option* option : app.get_options()) {
    if (IsCommandOnly(*option)) continue;
    const std::string& name = option->get_lnames()[0];
    std::vector<std::string> values;
    std::string source;
    if (option->count() > 0) {
      values = option->reduced_results();
      source = GivenAsFlag(name, argc, argv)            ? "flag"
               : EnvironmentSets(option->get_envname()) ? "environment " + option->get_envname()
                                                        : "config file";
    } else {
      const auto it = resolved.find(name);
      values = {it != resolved.end() ? it->second : option->get_default_str()};
      source = "default";
    }
    if (name == "db") std::ranges::transform(values, values.begin(), MaskDbPassword);
    const std::string value = values.size() == 1 ? CLI::detail::convert_arg_for_ini(values[0])
                                                 : CLI::detail::ini_join(values);
    text += name + " = " + value + "  # " + source + "\n";
  }
  return text;
}

// The parser writes straight into `options`; both live as long as the parse.
std::unique_ptr<CLI::App> MakeParser(ServerOptions& options) {
  auto app = std::make_unique<CLI::App>("pulp-scores: the game's score server", "pulp-scores");
  app->set_help_flag("-h,--help", "print this help and exit");
  app->set_version_flag("--version", ServerVersion(), "print the version and commit, and exit");
  app->option_defaults()->always_capture_default();
  const char* fromEnvironment = std::getenv("PULP_SCORES_CONFIG");
  const bool configFromEnvironment = fromEnvironment != nullptr && *fromEnvironment != '\0';
  // A file named by the environment must exist; the installed default may be absent.
  app->set_config("--config", configFromEnvironment ? fromEnvironment : DefaultConfigFile(),
                  "settings file of `name = value` lines with the long option names "
                  "(env PULP_SCORES_CONFIG)",
                  configFromEnvironment)
      ->default_str(configFromEnvironment ? fromEnvironment : DefaultConfigFile());
  app->config_formatter(std::make_shared<EnvironmentFirstConfig>());
  // A name the server does not know is a mistake in the file, never skipped.
  app->allow_config_extras(CLI::config_extras_mode::error);
  app->add_flag_callback(
      "--print-config", [] {}, "print the settings in effect, passwords masked, and exit");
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
  app->add_option_function<std::string>(
         "--access-log-format",
         [&options](const std::string& format) {
           options.accessLogFormat =
               format == "combined" ? AccessLogFormat::kCombined : AccessLogFormat::kPlain;
         },
         "access log lines: plain, or combined (the Combined Log Format)")
      ->check(CLI::IsMember({"plain", "combined"}))
      ->default_str("plain");
  app->add_option("--log", options.serverLog,
                  "server log: - (standard error) or a file; SIGHUP reopens it");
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
  app->add_option_function<std::vector<std::string>>(
         "--trusted-proxy",
         [&options](const std::vector<std::string>& cidrs) {
           std::vector<IpNetwork> networks;
           for (const std::string& cidr : cidrs) {
             if (cidr.empty()) continue;  // `trusted-proxy = ""` in a file: none
             const auto network = IpNetwork::Parse(cidr);
             if (!network) throw CLI::ValidationError("--trusted-proxy wants CIDR, not " + cidr);
             networks.push_back(*network);
           }
           options.proxies = TrustedProxies(std::move(networks), options.proxies.header());
         },
         "address or CIDR of a reverse proxy whose forwarding header names the client "
         "(repeatable)")
      ->take_all()
      ->delimiter(',');
  app->add_option_function<std::string>(
         "--forwarded-header",
         [&options](const std::string& name) {
           options.proxies.SetHeader(name == "forwarded" ? TrustedProxies::Header::kForwarded
                                                         : TrustedProxies::Header::kXForwardedFor);
         },
         "the header trusted proxies name the client in: x-forwarded-for or forwarded")
      ->check(CLI::IsMember({"x-forwarded-for", "forwarded"}))
      ->default_str("x-forwarded-for");
  app->add_option("--operator-name", options.site.operatorName,
                  "who runs this server, for the privacy page");
  app->add_option("--operator-contact", options.site.operatorContact,
                  "an e-mail or http(s) address where players ask for deletion");
  app->add_option("--store-link", options.site.storeLink,
                  "http(s) address of the game's download, for the store page");

  for (CLI::Option* option : app->get_options()) {
    if (!IsCommandOnly(*option)) option->envname(OptionEnvironmentName(option->get_lnames()[0]));
  }

  CLI::App* avatarImport = app->add_subcommand(
      "avatar-import", "store DEVICE_ID's avatar picture (a JPEG of at most 1 MiB)");
  avatarImport->add_option("DEVICE_ID PICTURE", options.arguments, "device id and picture file")
      ->expected(2)
      ->required();
  avatarImport->callback([&options] { options.command = "avatar-import"; });
  // --data-dir and --avatars may stand after the subcommand too.
  avatarImport->fallthrough();

  CLI::App* admin = app->add_subcommand(
      "admin", std::string("moderate the database --data-dir and --db name: ") + kAdminUsage);
  admin->add_option("COMMAND", options.arguments, kAdminUsage)->expected(1, 3)->required();
  admin->callback([&options] { options.command = "admin"; });
  admin->fallthrough();

  CLI::App* backup = app->add_subcommand(
      "backup", "copy the SQLite database to FILE while the server runs (PostgreSQL: pg_dump)");
  backup->add_option("--to", options.copyTo, "the backup file")->required();
  backup->callback([&options] { options.command = "backup"; });
  backup->fallthrough();
  CLI::App* restore = app->add_subcommand(
      "restore", "check a backup FILE and copy it over the SQLite database (stop the server)");
  restore->add_option("--from", options.copyFrom, "the backup file")->required();
  restore->callback([&options] { options.command = "restore"; });
  restore->fallthrough();
  CLI::App* migrate = app->add_subcommand(
      "migrate", "copy every player from one database to an empty one and verify the copy");
  migrate->add_option("--from", options.copyFrom, "sqlite:PATH or postgresql://...")->required();
  migrate->add_option("--to", options.copyTo, "sqlite:PATH or postgresql://...")->required();
  migrate->callback([&options] { options.command = "migrate"; });
  migrate->fallthrough();
  return app;
}

}  // namespace

std::string DefaultConfigFile() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !self.string().starts_with("/usr/")) return {};
  return "/etc/pulp-scores/pulp-scores.conf";
}

std::string OptionEnvironmentName(const std::string& longName) {
  std::string name = "PULP_SCORES_";
  for (const char c : longName) {
    name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::string MaskDbPassword(const std::string& db) {
  if (db.starts_with("sqlite")) return db;
  // postgresql://user:PASSWORD@host/db, and password=PASSWORD in a query or key=value form.
  static const std::regex userInfo(R"(^(postgres(?:ql)?://[^:@/]*:)[^@/]*@)");
  static const std::regex parameter(R"((password=)('[^']*'|[^&\s]*))", std::regex::icase);
  return std::regex_replace(std::regex_replace(db, userInfo, "$1***@"), parameter, "$1***");
}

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
  if (app->get_option("--print-config")->count() > 0) {
    options.printedConfig = PrintConfig(*app, options, argc, argv);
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
