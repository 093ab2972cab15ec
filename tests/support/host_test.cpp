/*
 * Runs the engine without a display for a test and moves it on frame by frame. SetUp names a data
 * folder and clears it, Boot starts a host on it, and the other helpers need that host to exist.
 * TearDown drops the host before it deletes the folder the host was using.
 */
#include "support/host_test.h"

#include <unistd.h>

#include <algorithm>

#include "platform/core/scene_loader.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"

namespace pp {

void HostTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise create nested folders.
  std::replace(name.begin(), name.end(), '/', '_');
  // The process id keeps test programs that run side by side out of each other's folders.
  dataDir = std::filesystem::temp_directory_path() /
            ("pp-host-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dataDir);
}

void HostTest::TearDown() {
  host.reset();
  std::filesystem::remove_all(dataDir);
}

void HostTest::Boot(HostOptions options) {
  // The old host must be gone before a new one opens the same folder. The folder itself is kept,
  // so a second Boot finds what the first one saved.
  host.reset();
  options.dataDir = dataDir;
  host = std::make_unique<EngineHost>(std::move(options));
  std::string error;
  ASSERT_TRUE(host->Boot(&error)) << error;
}

void HostTest::LoadScene(const nlohmann::json& scene) {
  std::string error;
  ASSERT_TRUE(host->loader().LoadSceneJson(scene, "test scene", &error)) << error;
}

void HostTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) host->Frame(dt);
}

void HostTest::Wait(float seconds, float dt) {
  // The small allowance absorbs rounding: thirty frames of 1/60 may add up to just under 0.5,
  // which would cost a thirty-first frame.
  const double until = host->gameTime() + seconds - 1e-4;
  while (host->gameTime() < until) host->Frame(dt);
}

void HostTest::Tap() {
  host->QueueTap();
  host->Frame();
}

GameObject* HostTest::Object(const std::string& id) const {
  GameObject* o = host->world().FindBySceneId(id);
  // Not fatal, so the caller still receives the null pointer.
  if (!o) ADD_FAILURE() << "no object #" << id;
  return o;
}

nlohmann::json HostTest::Field(const Component& c, const char* name) {
  const FieldInfo* f = c.type().FindField(name);
  EXPECT_NE(f, nullptr) << c.type().name << "." << name;
  nlohmann::json value;
  if (f) f->get(c, value);
  return value;
}

void HostTest::SetField(Component& c, const char* name, const nlohmann::json& value) {
  const FieldInfo* f = c.type().FindField(name);
  ASSERT_NE(f, nullptr) << c.type().name << "." << name;
  f->set(c, value, LoadContext{});
}

}  // namespace pp
