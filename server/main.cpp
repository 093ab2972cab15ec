// pulp-scores: the game's score server, and its operator command for avatar pictures.
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "server/admin_command.h"
#include "server/score_server.h"
#include "server/server_log.h"
#include "server/sqlite_backup.h"
#include "server/store_factory.h"
#include "server/store_migration.h"

namespace {

// Indexes the first two arguments directly, so both must be present before this is called. Any
// standard exception from the import is printed and becomes exit status 1.
int ImportAvatar(const pp::ServerOptions& options) {
  try {
    pp::AvatarFolder(options.AvatarsFolder()).Import(options.arguments[0], options.arguments[1]);
    std::printf("avatar of %s stored in %s\n", options.arguments[0].c_str(),
                options.AvatarsFolder().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "avatar-import: %s\n", error.what());
    return 1;
  }
}

int Administer(const pp::ServerOptions& options) {
  std::unique_ptr<pp::ScoreStore> store;
  try {
    store = pp::OpenScoreStore(options.db, options.dataDir, options.sync);
  } catch (const pp::StoreError& error) {
    std::fprintf(stderr, "pulp-scores: the database cannot be used: %s\n", error.what());
    return 1;
  }
  // The command's own result becomes the exit status; 1 is also what a database that cannot be
  // opened gives.
  return pp::RunAdminCommand(options.arguments, *store, pp::AvatarFolder(options.AvatarsFolder()),
                             std::cout, std::cerr);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  // The steady clock keeps the duration right even if the system time is changed during a long
  // copy.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs migrate and backup by name and treats any other command as a restore, so a new command
// needs its own branch before that point. Returns 0 when done, 1 when the store fails or there is
// nothing to back up, and 2 when the command does not suit the kind of database.
int CopyDatabase(const pp::ServerOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  try {
    if (options.command == "migrate") {
      // Opening each store creates or migrates its schema first.
      pp::OpenScoreStore(options.copyFrom, options.dataDir, options.sync);
      pp::OpenScoreStore(options.copyTo, options.dataDir, options.sync);
      // The two stores opened above were temporaries and are already destroyed; these sessions
      // work on the schemas they left ready.
      const auto from = pp::OpenSqlSession(options.copyFrom, options.dataDir, options.sync);
      const auto to = pp::OpenSqlSession(options.copyTo, options.dataDir, options.sync);
      const pp::MigrationCounts counts = pp::MigrateScores(*from, *to);
      pp::Log(pp::LogLevel::kInfo, "migrate: %lld entries and %lld banned devices copied to %s",
              static_cast<long long>(counts.entries), static_cast<long long>(counts.banned),
              pp::MaskDbPassword(options.copyTo).c_str());
      std::printf("migrated %lld entries and %lld banned devices, verified, in %.1f s\n",
                  static_cast<long long>(counts.entries), static_cast<long long>(counts.banned),
                  SecondsSince(start));
      return 0;
    }
    // An empty path means the database is not an SQLite file, and the file copies below cannot
    // work on it.
    const std::string path = pp::SqlitePathOf(options.db, options.dataDir);
    if (path.empty()) {
      std::fprintf(stderr,
                   "pulp-scores %s: a PostgreSQL database is backed up with pg_dump and restored "
                   "with pg_restore (see the README)\n",
                   options.command.c_str());
      return 2;
    }
    if (options.command == "backup") {
      // A missing path or a directory ends here, before anything is written to the backup's
      // target.
      if (!std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "pulp-scores backup: there is no database at %s\n", path.c_str());
        return 1;
      }
      pp::BackupSqlite(path, options.copyTo);
      pp::Log(pp::LogLevel::kInfo, "backup of %s written to %s", path.c_str(),
              options.copyTo.c_str());
      std::printf("backup of %s written to %s in %.1f s\n", path.c_str(), options.copyTo.c_str(),
                  SecondsSince(start));
      return 0;
    }
    pp::RestoreSqlite(options.copyFrom, path);
    // Opening the restored file brings its schema up to date, and success is reported only after
    // Check has passed. A StoreError from either gives status 1, though RestoreSqlite has already
    // run by then.
    const auto store = pp::OpenScoreStore(options.db, options.dataDir, options.sync);
    store->Check();
    pp::Log(pp::LogLevel::kInfo, "restored %s from %s", path.c_str(), options.copyFrom.c_str());
    std::printf("restored %s from %s: %lld players\n", path.c_str(), options.copyFrom.c_str(),
                static_cast<long long>(store->CountPlayers()));
    return 0;
  } catch (const pp::StoreError& error) {
    std::fprintf(stderr, "pulp-scores %s: %s\n", options.command.c_str(), error.what());
    return 1;
  }
}

// Writes a temporary file beside the target and renames it into place, so a program waiting for
// the port file never reads a half-written one. The inner block closes the stream before the
// rename.
bool WritePortFile(const std::string& path, int port) {
  const std::string staging = path + ".tmp";
  {
    std::ofstream out(staging, std::ios::trunc);
    out << port << '\n';
    // Flushing here brings out a write error, such as a full disk, while it can still be returned;
    // the destructor would drop it.
    if (!out.flush()) return false;
  }
  return std::rename(staging.c_str(), path.c_str()) == 0;
}

int Serve(const pp::ServerOptions& options) {
  using pp::Log;
  using pp::LogLevel;
  // SIGTERM and SIGINT (stop) and SIGHUP (reopen the logs) are taken by one waiting thread;
  // every other thread blocks them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  // New threads inherit the signal mask, so this has to come before anything below that may start
  // one. A thread with these signals unblocked could take one in place of the waiter.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<pp::ScoreStore> store;
  try {
    store = pp::OpenScoreStore(options.db, options.dataDir, options.sync);
    store->Check();
  } catch (const pp::StoreError& error) {
    Log(LogLevel::kError, "the database cannot be used: %s", error.what());
    return 1;
  }
  pp::AccessLog log(options.accessLog, options.accessLogFormat);
  if (!log.ok()) {
    Log(LogLevel::kError, "cannot open access log %s", options.accessLog.c_str());
    return 1;
  }
  // Uses the store and the log, which are declared earlier so that they are destroyed after it.
  pp::ScoreServer server(options, *store, log);
  std::string error;
  const int port = server.Start(error);
  if (port < 0) {
    Log(LogLevel::kError, "cannot listen on %s:%d: %s", options.host.c_str(), options.port,
        error.c_str());
    return 1;
  }
  // Written only after Start, when the bound port is known, so the file's appearance also tells a
  // reader that the server is listening.
  if (!options.portFile.empty() && !WritePortFile(options.portFile, port)) {
    Log(LogLevel::kError, "cannot write %s", options.portFile.c_str());
    return 1;
  }
  Log(LogLevel::kInfo, "listening on %s:%d with %d threads", options.host.c_str(), port,
      options.threads);

  // The two flags settle who ends the waiter: `signalled` means it is already leaving by itself,
  // `finished` that the next signal it receives is only a wake-up.
  std::atomic<bool> signalled = false;
  std::atomic<bool> finished = false;
  std::thread waiter([&] {
    for (;;) {
      int received = 0;
      sigwait(&signals, &received);
      // Tested before the signal's number, because the wake-up is a SIGTERM too and would
      // otherwise be logged and handled as a request to stop.
      if (finished) return;
      if (received == SIGHUP) {
        // logrotate has moved the files: write on to new ones of the same names.
        const bool reopened = pp::ReopenServerLog() && log.Reopen();
        Log(reopened ? LogLevel::kInfo : LogLevel::kWarning, "SIGHUP: logs reopened%s",
            reopened ? "" : " in part");
        continue;
      }
      signalled = true;
      Log(LogLevel::kInfo, "signal %d, finishing requests in flight", received);
      // Called from this thread while the main thread is inside Run. The waiter then returns, as
      // one stop is enough.
      server.Stop();
      return;
    }
  });
  server.Run();
  // Must be set before the wake-up is sent, or the waiter would take it for a real stop.
  finished = true;
  // Wakes the waiter's sigwait, which then returns: the thread is not killed.
  // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread)
  if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
  // The waiter uses locals of this function by reference, so it has to end before they do;
  // destroying a thread that was not joined would also terminate the program.
  waiter.join();
  Log(LogLevel::kInfo, "stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pp::ServerOptions options;
  try {
    options = pp::ParseServerOptions(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "pulp-scores: %s\nRun 'pulp-scores --help' for the options.\n",
                 error.what());
    return 2;
  }
  // Help, version and the printed configuration are answered before the server log is opened, so
  // asking for them neither creates a log file nor fails because of one.
  if (options.help) {
    std::fputs(pp::ServerUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", pp::ServerVersion().c_str());
    return 0;
  }
  if (!options.printedConfig.empty()) {
    std::fputs(options.printedConfig.c_str(), stdout);
    return 0;
  }
  // Comes before the commands, since they and the server write to this log.
  if (!pp::OpenServerLog(options.serverLog)) {
    std::fprintf(stderr, "pulp-scores: cannot open the server log %s: %s\n",
                 options.serverLog.c_str(), std::strerror(errno));
    return 1;
  }
  if (options.command == "avatar-import") return ImportAvatar(options);
  if (options.command == "admin") return Administer(options);
  // Takes every command not handled above; with no command at all, the program serves.
  if (!options.command.empty()) return CopyDatabase(options);
  return Serve(options);
}
