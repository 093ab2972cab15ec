// Cost of one physics step of the demo scene, in bare Box2D and through PhysicsWorld.
//
// Every iteration builds the scene afresh, lets it settle into motion, then times a fixed run
// of steps, so that both benchmarks time the same stretch of simulation. The two worlds run
// bit-identical simulations (`identical` reports it), which makes their costs comparable.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

#include "bare_demo_world.h"
#include "demo_world.h"
#include "interleaved_ratio.h"

namespace pp::bench {
namespace {

// Long enough for the falling bodies to reach the funnel and start to flow round.
constexpr int kWarmUpSteps = 200;
constexpr int kTimedSteps = 500;

struct BareScene {
  BareScene() : world(b2Vec2(0, -9.81f)), demo(BuildBareDemoWorld(world, MakeDemoLayout())) {
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  void Step() { StepBareDemoWorld(world, demo); }
  Vec2 Position(size_t i) const {
    return {demo.bodies[i]->GetPosition().x, demo.bodies[i]->GetPosition().y};
  }

  b2World world;
  BareDemoWorld demo;
};

struct EngineScene {
  EngineScene() : demo(BuildDemoWorld(world, MakeDemoLayout())) {
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  void Step() { StepDemoWorld(world, demo); }
  Vec2 Position(size_t i) const { return world.GetPosition(demo.bodies[i]); }

  PhysicsWorld world;
  DemoWorld demo;
};

void ReportPerStep(benchmark::State& state) {
  double steps = static_cast<double>(state.iterations()) * kTimedSteps;
  // Seconds per step, printed with an SI prefix (u = microseconds).
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Scene>
void BM_DemoStep(benchmark::State& state) {
  size_t respawns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene;
    size_t before = scene.demo.respawned;
    state.ResumeTiming();
    for (int i = 0; i < kTimedSteps; ++i) scene.Step();
    benchmark::DoNotOptimize(scene.demo.checksum);
    respawns += scene.demo.respawned - before;
  }
  ReportPerStep(state);
  state.counters["respawns/step"] =
      static_cast<double>(respawns) / (static_cast<double>(state.iterations()) * kTimedSteps);
}
BENCHMARK(BM_DemoStep<BareScene>)->Name("BM_DemoStepBareBox2D")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoStep<EngineScene>)->Name("BM_DemoStepPhysicsWorld")->Unit(benchmark::kMillisecond);

bool SamePositions(const BareScene& bare, const EngineScene& engine) {
  for (size_t i = 0; i < bare.demo.bodies.size(); ++i) {
    // Bit for bit: equal floats are not enough (0 and -0 compare equal).
    const Vec2 a = bare.Position(i), b = engine.Position(i);
    if (std::bit_cast<uint32_t>(a.x) != std::bit_cast<uint32_t>(b.x) ||
        std::bit_cast<uint32_t>(a.y) != std::bit_cast<uint32_t>(b.y))
      return false;
  }
  return true;
}

// Both scenes built afresh each round and stepped through the same stretch, in interleaved
// rounds (one runs first in even rounds, the other in odd ones); `ratio` is the median of the
// per-round PhysicsWorld / bare Box2D ratios, with its spread. The iteration time is the
// PhysicsWorld run.
void BM_DemoStepRatio(benchmark::State& state) {
  InterleavedRatio rounds;
  bool identical = true;
  for (auto _ : state) {
    BareScene bare;
    EngineScene engine;
    const double engineRun = rounds.Round(
        [&] {
          for (int i = 0; i < kTimedSteps; ++i) engine.Step();
        },
        [&] {
          for (int i = 0; i < kTimedSteps; ++i) bare.Step();
        });
    identical = identical && SamePositions(bare, engine);
    state.SetIterationTime(engineRun);
  }
  const RatioSummary s = rounds.Summary();
  state.counters["engine_step_us"] = s.aMedian / kTimedSteps * 1e6;
  state.counters["bare_step_us"] = s.bMedian / kTimedSteps * 1e6;
  rounds.Report(state);
  state.counters["identical"] = identical;
}
BENCHMARK(BM_DemoStepRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

}  // namespace
}  // namespace pp::bench

BENCHMARK_MAIN();
