// The frame cost of HttpClient::Poll: idle, and with five transfers held open by a loopback
// server (the leaderboard's five requests waiting for their answers).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/loopback_server.h"
#include "platform/net/http_client.h"

namespace {

using namespace std::chrono_literals;

// Times every Poll and reports the slowest one beside Google Benchmark's mean.
void MeasurePolls(benchmark::State& state, pp::HttpClient& client) {
  std::chrono::nanoseconds worst{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    client.Poll();
    worst = std::max(worst, std::chrono::steady_clock::now() - start);
  }
  state.counters["worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
}

void BM_PollIdle(benchmark::State& state) {
  pp::HttpClient client;
  MeasurePolls(state, client);
}
BENCHMARK(BM_PollIdle);

void BM_PollFiveInFlight(benchmark::State& state) {
  pp::test::LoopbackServer server;
  server.routes().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
    server.gates().Wait("done", 60s);
    res.set_content("Done", "text/plain");
  });
  server.Start();
  pp::HttpClient client;
  std::vector<std::shared_ptr<pp::HttpRequest>> requests;
  for (int i = 0; i < 5; ++i) requests.push_back(client.Get(server.Url("/held")));
  // Let the connections open and the requests go out before measuring.
  for (int i = 0; i < 50; ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  MeasurePolls(state, client);
  state.counters["in_flight"] = static_cast<double>(client.inFlight());
  server.gates().Open("done");
  while (client.inFlight() > 0) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
}
BENCHMARK(BM_PollFiveInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
