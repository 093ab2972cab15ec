// Durability under SIGKILL: writers post rising scores, each to a device of its own with its own
// token, while the server is killed at random moments and started again, KILLS times. After every
// restart each device must hold at least the last score that was answered "Done".
//   pp_server_kill_check PULP_SCORES [--kills 100] [--writers 8] [--db SPEC] [--sync normal|full]
// The server runs on 127.0.0.1 with a data folder under /tmp that is removed at the end.
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// A port of 0 means that the server never reported one.
struct Server {
  pid_t pid = -1;
  int port = 0;
};

Server Start(const std::string& binary, const std::vector<std::string>& extra,
             const std::filesystem::path& work) {
  const auto portFile = work / "port";
  // The file of the previous server would otherwise be read at once, giving the port of a process
  // that is dead.
  std::filesystem::remove(portFile);
  std::vector<std::string> args = {
      binary,        "--listen",     "127.0.0.1:0", "--port-file", portFile, "--data-dir",
      work / "data", "--access-log", "off",         "--post-rate", "0"};
  args.insert(args.end(), extra.begin(), extra.end());
  Server server;
  server.pid = fork();
  if (server.pid == 0) {
    // Appending keeps the output of all restarts in one log. The child leaves through _exit so
    // that it doesn't flush buffers or run exit handlers copied from the parent.
    if (!std::freopen((work / "server.log").c_str(), "a", stderr)) _exit(126);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  // Waits up to 15 s (3000 tries of 5 ms) for a readable port. On a timeout the port stays 0 and
  // the caller gives up.
  for (int i = 0; i < 3000 && server.port == 0; ++i) {
    std::ifstream in(portFile);
    if (!(in >> server.port)) {
      server.port = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return server;
}

std::string DeviceOf(int writer) {
  std::string id = "k";
  id += std::to_string(writer);
  return id;
}

std::string Token(int writer) {
  char text[33];
  // Pads to 32 hex digits: writer 3 gets 26 zeros and then abc003. It depends on the writer alone,
  // so a device shows the same token after every restart.
  std::snprintf(text, sizeof text, "%032x", 0xabc000 + writer);
  return text;
}

long Option(int argc, char** argv, const std::string& name, long fallback) {
  // Starts at 2 because argv[1] is the server binary. The first match wins, and a name at the very
  // end, with no value after it, is ignored.
  for (int i = 2; i + 1 < argc; ++i) {
    if (argv[i] == name) return std::atol(argv[i + 1]);
  }
  return fallback;
}

std::string TextOption(int argc, char** argv, const std::string& name) {
  for (int i = 2; i + 1 < argc; ++i) {
    if (argv[i] == name) return argv[i + 1];
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: pp_server_kill_check PULP_SCORES [--kills N] [--writers N] "
                 "[--db SPEC] [--sync normal|full]\n");
    return 2;
  }
  const std::string binary = argv[1];
  const int kills = static_cast<int>(Option(argc, argv, "--kills", 100));
  const int writers = static_cast<int>(Option(argc, argv, "--writers", 8));
  std::vector<std::string> extra;
  if (const auto db = TextOption(argc, argv, "--db"); !db.empty()) extra = {"--db", db};
  if (const auto sync = TextOption(argc, argv, "--sync"); !sync.empty()) {
    extra.insert(extra.end(), {"--sync", sync});
  }
  // A writable array, since mkdtemp puts the real name in place of the X's.
  char pattern[] = "/tmp/pp-kill-check-XXXXXX";
  const std::filesystem::path work = mkdtemp(pattern);

  // Highest acknowledged score of each writer. Scores start at 1, so 0 means that nothing was
  // acknowledged yet.
  std::vector<std::atomic<int>> acked(writers);
  std::vector<int> next(writers, 1);
  // The fixed seed repeats the same series of delays in every run, though what the server is doing
  // at each kill still varies.
  std::mt19937 random(20261224);
  long acknowledged = 0, lost = 0, rounds = 0;
  // Round `kills` only checks what the last kill left.
  for (int round = 0; round <= kills; ++round) {
    const Server server = Start(binary, extra, work);
    if (server.port == 0) {
      std::fprintf(stderr, "the server did not start; see %s/server.log\n", work.c_str());
      return 1;
    }
    // What survived the previous kill: never less than what was acknowledged.
    httplib::Client reader("127.0.0.1", server.port);
    for (int w = 0; w < writers; ++w) {
      const auto mine = reader.Post("/Harrowmoor/Kestrelpaw/GetMyScore.php",
                                    httplib::Params{{"idDevice", DeviceOf(w)}});
      if (!mine || mine->status != 200) {
        std::fprintf(stderr, "GetMyScore failed after restart %d\n", round);
        return 1;
      }
      // The score is the third field, after the second semicolon: "a;b;42;c" is cut to "42;c",
      // where stoi stops at the semicolon. A device without an entry answers "null" and counts as
      // 0.
      const int stored =
          mine->body == "null"
              ? 0
              : std::stoi(mine->body.substr(mine->body.find(';', mine->body.find(';') + 1) + 1));
      // Holding more than was acknowledged is fine: the kill can fall between storing a score and
      // answering for it.
      if (stored < acked[w]) {
        ++lost;
        std::fprintf(stderr, "round %d: k%d holds %d, acknowledged %d\n", round, w, stored,
                     acked[w].load());
      }
      // Goes on above both what is stored and what was already tried, so the scores of a device
      // keep rising across restarts.
      next[w] = std::max(next[w], stored + 1);
    }
    if (round == kills) {
      kill(server.pid, SIGTERM);
      waitpid(server.pid, nullptr, 0);
      break;
    }
    std::atomic<bool> stop = false;
    std::atomic<long> done = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
      // `w` is copied because the loop changes it. The rest is shared by reference and outlives
      // the threads, which are joined in the same round. Only its own thread touches next[w] while
      // the writers run.
      threads.emplace_back([&, w] {
        httplib::Client client("127.0.0.1", server.port);
        client.set_read_timeout(5);
        while (!stop) {
          const int score = next[w]++;
          const auto result = client.Post("/Harrowmoor/Kestrelpaw/PostScore.php",
                                          httplib::Params{{"idDevice", DeviceOf(w)},
                                                          {"name", "Kill check"},
                                                          {"score", std::to_string(score)},
                                                          {"weapon", "1"},
                                                          {"indexAvatar", "1"},
                                                          {"token", Token(w)}});
          // Whether this score was stored is unknown, so it is not recorded as acknowledged.
          if (!result) break;  // the server is gone
          if (result->body == "Done") {
            acked[w] = score;
            ++done;
          }
        }
      });
    }
    // Between 50 and 299 ms of writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 250));
    // The kill comes before `stop`, so that it hits while writers are still posting. waitpid then
    // makes sure the old process is gone before another opens the same data.
    kill(server.pid, SIGKILL);
    int status = 0;
    waitpid(server.pid, &status, 0);
    stop = true;
    // Joining makes `acked` and `next` final before the next round compares them, and leaves no
    // writer running when Start forks again.
    for (auto& t : threads) t.join();
    acknowledged += done;
    // Counts kills, not starts: 100 kills take 101 starts, as the last round leaves the loop
    // earlier.
    ++rounds;
  }
  std::filesystem::remove_all(work);
  std::printf("RESULT kills=%ld acknowledged=%ld lost=%ld\n", rounds, acknowledged, lost);
  return lost == 0 ? 0 : 1;
}
