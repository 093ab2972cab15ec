// pulp-scores: the game's score server, and its operator command for avatar pictures.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "server/score_server.h"
#include "server/store_factory.h"

namespace {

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

bool WritePortFile(const std::string& path, int port) {
  const std::string staging = path + ".tmp";
  {
    std::ofstream out(staging, std::ios::trunc);
    out << port << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(staging.c_str(), path.c_str()) == 0;
}

int Serve(const pp::ServerOptions& options) {
  // SIGTERM and SIGINT are taken by one waiting thread; every other thread blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<pp::ScoreStore> store;
  try {
    store = pp::OpenScoreStore(options.db, options.dataDir, options.sync);
    store->Check();
  } catch (const pp::StoreError& error) {
    std::fprintf(stderr, "pulp-scores: the database cannot be used: %s\n", error.what());
    return 1;
  }
  pp::AccessLog log(options.accessLog);
  if (!log.ok()) {
    std::fprintf(stderr, "pulp-scores: cannot open access log %s\n", options.accessLog.c_str());
    return 1;
  }
  pp::ScoreServer server(options, *store, log);
  std::string error;
  const int port = server.Start(error);
  if (port < 0) {
    std::fprintf(stderr, "pulp-scores: cannot listen on %s:%d: %s\n", options.host.c_str(),
                 options.port, error.c_str());
    return 1;
  }
  if (!options.portFile.empty() && !WritePortFile(options.portFile, port)) {
    std::fprintf(stderr, "pulp-scores: cannot write %s\n", options.portFile.c_str());
    return 1;
  }
  std::fprintf(stderr, "pulp-scores: listening on %s:%d with %d threads\n", options.host.c_str(),
               port, options.threads);

  std::atomic<bool> signalled = false;
  std::atomic<bool> finished = false;
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    if (finished) return;
    signalled = true;
    std::fprintf(stderr, "pulp-scores: signal %d, finishing requests in flight\n", received);
    server.Stop();
  });
  server.Run();
  finished = true;
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  std::fprintf(stderr, "pulp-scores: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pp::ServerOptions options;
  try {
    options = pp::ParseServerOptions(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "pulp-scores: %s\n%s", error.what(), pp::ServerUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(pp::ServerUsage().c_str(), stdout);
    return 0;
  }
  if (!options.printedConfig.empty()) {
    std::fputs(options.printedConfig.c_str(), stdout);
    return 0;
  }
  if (options.command == "avatar-import") return ImportAvatar(options);
  return Serve(options);
}
