/*
 * Runs the client's coroutines in a small world stepped by hand, on one object whose component
 * owns them. The constructor installs the HTTP client, saved keys and device id before the first
 * step; the destructor clears the first two, which point at members of the fixture.
 */
#include "ranking_world.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/components/engine_services.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"

namespace pp::test {

PP_DEFINE_COMPONENT(RankingRoutineOwner)

void RankingRoutineOwner::Describe(ClassBuilder<RankingRoutineOwner>&) {}

RankingWorld::RankingWorld() {
  Time::Reset();
  EngineServices::Current().http = &http;
  PlayerPrefs::Install(&prefs);
  Device::Install(kTestDeviceId, nullptr);
  world.AddSystem(std::make_unique<ServicesSystem>());
  obj = world.CreateObject("ranking");
  owner = obj->AddComponent<RankingRoutineOwner>();
  world.Activate(obj);
  world.Step(kFrame);
}

RankingWorld::~RankingWorld() {
  EngineServices::Current().http = nullptr;
  PlayerPrefs::Install(nullptr);
}

// The condition is tested before each step, so one that already holds costs no frame.
bool RankingWorld::StepUntil(const std::function<bool()>& done, float dt) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    world.Step(dt);
    // Gives the loopback server real time to answer between frames.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void RankingWorld::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace pp::test
