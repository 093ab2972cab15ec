#pragma once
// A component that records its life cycle into a shared journal, for the engine tests.
#include <string>
#include <vector>

#include "platform/core/class_builder.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace pp::test {

std::vector<std::string>& Journal();

class Probe : public Component {
  PP_COMPONENT(Probe)
 public:
  std::string label = "probe";
  int count = 0;
  Ref<GameObject> target;
  Ref<Probe> buddy;
  std::vector<Ref<GameObject>> targets;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates_.value;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Tick() {
    ++count;
    Note("Tick");
  }
  void Tock() { Note("Tock"); }
  int Add(int a, int b) { return a + b; }
  int updates() const { return updates_.value; }  // own state that a copy does not take

 private:
  void Note(const char* what) { Journal().push_back(label + "." + what); }
  Fresh<int> updates_;
};

}  // namespace pp::test
