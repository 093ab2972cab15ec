/*
 * Hands each caller a connection URI confined to a new schema of one PostgreSQL cluster. The
 * cluster is chosen once per process, on first use: the one in the folder named by the environment
 * if its URI can be read, otherwise one started here through a script and stopped at exit. If that
 * start reports missing binaries, the URI stays empty, callers get no database, and the skip
 * reason says why.
 */
#include "pg_cluster.h"

#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace pp::test {
namespace {

// A missing file gives an empty string, which sends TheCluster on to start its own.
std::string ReadUri(const std::string& dir) {
  std::ifstream in(dir + "/uri");
  std::string uri;
  std::getline(in, uri);
  return uri;
}

int RunScript(const std::string& verb, const std::string& dir) {
  const std::string command =
      std::string(PP_PG_CLUSTER_SCRIPT) + " " + verb + " " + dir + " >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A cluster started by this process, stopped when the process exits.
struct OwnCluster {
  std::string dir;
  std::string uri;
  std::string skipReason;

  OwnCluster() {
    // A writable array, because mkdtemp fills in the X's in place.
    char pattern[] = "/tmp/pp-scores-pg-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    const int rc = RunScript("start", dir);
    // Exit code 3 means skip; any other failure is an error.
    if (rc == 3) {
      skipReason = "PostgreSQL server binaries are not installed (Debian package postgresql)";
    } else if (rc != 0) {
      throw std::runtime_error("could not start a PostgreSQL cluster in " + dir);
    } else {
      uri = ReadUri(dir);
    }
  }
  ~OwnCluster() { RunScript("stop", dir); }
};

struct Cluster {
  std::string uri;
  std::string skipReason;
};

const Cluster& TheCluster() {
  static const Cluster cluster = [] {
    if (const char* shared = std::getenv("PP_TEST_PG_DIR")) {
      const std::string uri = ReadUri(shared);
      if (!uri.empty()) return Cluster{uri, ""};
    }
    static OwnCluster own;
    return Cluster{own.uri, own.skipReason};
  }();
  return cluster;
}

}  // namespace

std::optional<std::string> PgCluster::FreshDatabase() {
  const Cluster& cluster = TheCluster();
  if (cluster.uri.empty()) return std::nullopt;
  static std::atomic<int> counter{0};
  // For example t4711_2 for the second call in process 4711. The process id keeps test binaries
  // sharing a cluster apart.
  const std::string schema = std::string("t").append(std::to_string(getpid())) +
                             std::string("_").append(std::to_string(++counter));
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(cluster.uri.c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot reach the test cluster: ") +
                             PQerrorMessage(conn.get()));
  }
  PQclear(PQexec(conn.get(), ("CREATE SCHEMA " + schema).c_str()));
  // %3D is an encoded equals sign, so the whole setting stays one URI parameter.
  return cluster.uri + "?options=-csearch_path%3D" + schema;
}

const std::string& PgCluster::SkipReason() {
  return TheCluster().skipReason;
}

}  // namespace pp::test
