// The whole engine frame (updates, physics with trigger delivery, animation, the draw list)
// on the 200-body demo world, against the same world stepped by bare Box2D.
#include <benchmark/benchmark.h>

#include <vector>

#include "bare_demo_world.h"
#include "demo_layout.h"
#include "interleaved_ratio.h"
#include "platform/audio/silent_backend.h"
#include "platform/components/animation_system.h"
#include "platform/components/collider_2d.h"
#include "platform/components/hinge_joint_2d.h"
#include "platform/components/physics_system.h"
#include "platform/components/render_system.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp::bench {
namespace {

// Puts its body back on top when it falls out, as the bare loop does.
class Respawner : public Component {
  PP_COMPONENT(Respawner)
 public:
  int triggers = 0;
  void Update() override {
    Transform& t = gameObject()->transform();
    if (t.position().y >= kDemoRespawnBelowY) return;
    // Only x moves on with the counter; the height is asked of point 0 each time.
    t.SetPosition({DemoRespawnPoint(next++).x, DemoRespawnPoint(0).y, 0});
    // Without this the body would start again with the speed it gathered while falling.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
  }
  void OnTriggerEnter2D(Collider2D&) override { ++triggers; }
  // Shared by all Respawners, so bodies that fall out one after another take successive points
  // instead of each counting from 0.
  static size_t next;
};
size_t Respawner::next = 0;
PP_DEFINE_COMPONENT(Respawner)
void Respawner::Describe(ClassBuilder<Respawner>& c) {
  c.Field("triggers", &Respawner::triggers);
}

// Builds the engine's version of the demo layout. The constructor hands audio to the animation
// system, which the world then owns; audio is declared first so that it is built before the world
// and destroyed after it.
struct EngineDemo {
  SilentBackend audio;
  std::unique_ptr<World> world = std::make_unique<World>();

  EngineDemo() {
    world->AddSystem(std::make_unique<PhysicsSystem>());
    world->AddSystem(std::make_unique<AnimationSystem>(audio));
    world->AddSystem(std::make_unique<RenderSystem>(*world));  // headless: nothing drawn
    DemoLayout layout = MakeDemoLayout();
    // Filled in step with layout.bodies, so objects[k] is made from body k and a hinge can find
    // its partner by index.
    std::vector<GameObject*> objects;
    for (const DemoBody& item : layout.bodies) {
      GameObject* o = world->CreateObject("body");
      o->transform().localPosition = {item.position.x, item.position.y, 0};
      o->transform().localEulerAngles.z = item.angleDeg;
      auto* rb = o->AddComponent<Rigidbody2D>();
      rb->bodyType = item.type == BodyType::Static      ? RigidbodyType2D::Static
                     : item.type == BodyType::Kinematic ? RigidbodyType2D::Kinematic
                                                        : RigidbodyType2D::Dynamic;
      rb->mass = item.mass;
      Collider2D* c;
      if (item.collider.shape == ColliderDef::Box)
        c = o->AddComponent<BoxCollider2D>();
      else
        c = o->AddComponent<CircleCollider2D>();
      // The base pointer gives no access to size or radius, so each is set through a cast that
      // succeeds only for its own shape.
      if (auto* box = dynamic_cast<BoxCollider2D*>(c)) box->size = item.collider.size;
      if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) circle->radius = item.collider.radius;
      c->offset = item.collider.offset;
      c->isTrigger = item.collider.isTrigger;
      o->SetLayer(item.collider.layer);
      // A hinge has to point back to a body listed earlier, since objects holds just those made so
      // far: body 5 can hinge to 0 through 4. For kHingeToWorld, connectedBody is left as it was.
      if (item.hingeTo != kNoHinge) {
        auto* h = o->AddComponent<HingeJoint2D>();
        h->useMotor = true;
        h->SetMotor({item.motor.speedDeg, item.motor.maxTorque});
        if (item.hingeTo != kHingeToWorld)
          h->connectedBody = objects[item.hingeTo]->GetComponent<Rigidbody2D>();
      }
      o->AddComponent<SpriteRenderer>();
      if (item.respawns) o->AddComponent<Respawner>();
      objects.push_back(o);
    }
    // Activation waits until all objects have their components, settings and hinge partners, so
    // none goes live half built.
    for (GameObject* o : objects) world->Activate(o);
  }
  // One frame of one fixed step.
  void Frame() { world->Step(kDemoStep); }
};

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  BareDemoWorld demo = BuildBareDemoWorld(world, MakeDemoLayout());
  // These 100 steps stay outside the timed loop, which carries on from the state they leave.
  for (int i = 0; i < 100; ++i) StepBareDemoWorld(world, demo);
  for (auto _ : state) StepBareDemoWorld(world, demo);
  // Marks the checksum as used, so the optimizer cannot discard the work behind it.
  benchmark::DoNotOptimize(demo.checksum);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  // The clock is reset through a static call and not held by the demo, so it is set back before a
  // new world is built.
  Time::Reset();
  EngineDemo demo;
  for (int i = 0; i < 100; ++i) demo.Frame();
  for (auto _ : state) demo.Frame();
  // The library divides a kIsRate counter by the measured time: at 500 us a frame it shows 2000.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Both worlds advanced side by side in interleaved rounds of kRoundFrames frames (the engine
// first in even rounds, bare Box2D first in odd ones); `ratio` is the median of the per-round
// engine / bare ratios, with its spread.
constexpr int kRoundFrames = 100;

void BM_EngineOverBareRatio(benchmark::State& state) {
  Time::Reset();
  EngineDemo engine;
  b2World bareWorld({0, -9.81f});
  BareDemoWorld bare = BuildBareDemoWorld(bareWorld, MakeDemoLayout());
  // Both worlds get the same number of steps before the first round, so they are compared at the
  // same age.
  for (int i = 0; i < 100; ++i) {
    engine.Frame();
    StepBareDemoWorld(bareWorld, bare);
  }
  InterleavedRatio rounds;
  for (auto _ : state) {
    // Round returns the seconds of its first callable, here the engine's 100 frames, and records
    // both sides.
    const double engineRun = rounds.Round(
        [&] {
          for (int i = 0; i < kRoundFrames; ++i) engine.Frame();
        },
        [&] {
          for (int i = 0; i < kRoundFrames; ++i) StepBareDemoWorld(bareWorld, bare);
        });
    // Only the engine's time is reported as the iteration's time; the bare run shows up in the
    // counters alone.
    state.SetIterationTime(engineRun);
  }
  const RatioSummary s = rounds.Summary();
  // Medians are seconds per round: 0.05 s over 100 frames gives 500 us a frame.
  state.counters["engine_frame_us"] = s.aMedian / kRoundFrames * 1e6;
  state.counters["bare_step_us"] = s.bMedian / kRoundFrames * 1e6;
  rounds.Report(state);
}
// One iteration is one round, and manual time is what makes SetIterationTime count. With 101
// rounds the median falls exactly on the 51st sorted ratio, with no interpolation.
BENCHMARK(BM_EngineOverBareRatio)->UseManualTime()->Iterations(101);

}  // namespace
}  // namespace pp::bench

BENCHMARK_MAIN();
