// Cost of one physics step of the demo scene, in bare Box2D and through PhysicsWorld.
//
// Every iteration builds the scene afresh, lets it settle into motion, then times a fixed run
// of steps, so that both benchmarks time the same stretch of simulation. The two worlds run
// bit-identical simulations (`identical` reports it), which makes their costs comparable.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bare_demo_world.h"
#include "demo_world.h"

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
    Vec2 a = bare.Position(i), b = engine.Position(i);
    if (std::memcmp(&a, &b, sizeof a) != 0) return false;
  }
  return true;
}

// Both scenes stepped alternately, so that both see the same machine state; the iteration time
// is the PhysicsWorld run and `ratio` its total over the bare Box2D total.
void BM_DemoStepRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration bareTotal{}, engineTotal{};
  bool identical = true;
  for (auto _ : state) {
    BareScene bare;
    EngineScene engine;
    Clock::duration engineRun{};
    for (int i = 0; i < kTimedSteps; ++i) {
      auto t0 = Clock::now();
      bare.Step();
      auto t1 = Clock::now();
      engine.Step();
      auto t2 = Clock::now();
      bareTotal += t1 - t0;
      engineRun += t2 - t1;
    }
    engineTotal += engineRun;
    identical = identical && SamePositions(bare, engine);
    state.SetIterationTime(std::chrono::duration<double>(engineRun).count());
  }
  double steps = static_cast<double>(state.iterations()) * kTimedSteps;
  state.counters["bare_step_us"] =
      std::chrono::duration<double, std::micro>(bareTotal).count() / steps;
  state.counters["engine_step_us"] =
      std::chrono::duration<double, std::micro>(engineTotal).count() / steps;
  state.counters["ratio"] = std::chrono::duration<double>(engineTotal).count() /
                            std::chrono::duration<double>(bareTotal).count();
  state.counters["identical"] = identical;
}
BENCHMARK(BM_DemoStepRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace pp::bench

BENCHMARK_MAIN();
