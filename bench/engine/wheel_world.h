#pragma once
// The wheel world of the peer comparison, in metres: a motor-driven wheel (radius 1.2) hinged
// to the world at (0, 1.8), N sensor bodies (radius 0.25) on rings around it, each hinged to it
// with a motor of its own, and a sensor knife (0.15 x 0.9) thrown up from (0, -2.5) with a
// force of 1300 every half second and removed 1.5 s later. Densities are 1, so masses are the
// shapes' areas.
#include <box2d/box2d.h>

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace pp::bench {

// The scene for the engine: the world above with a DemoThrower whose projectile is the
// template `knifeTemplate` ("$" followed by its path without ".json").
nlohmann::json WheelSceneJson(int bodies, const std::string& knifeTemplate);
nlohmann::json KnifeTemplateJson();

// The same world in bare Box2D, stepped at 50 Hz as love-wheel/main.lua steps it: a knife
// every 25 steps, each destroyed 75 steps after it was thrown.
class BareWheelWorld {
 public:
  explicit BareWheelWorld(int bodies);
  void Step();
  int contacts() const { return listener_.contacts; }

 private:
  struct Counter : b2ContactListener {
    int contacts = 0;
    void BeginContact(b2Contact*) override { ++contacts; }
  };
  struct Knife {
    b2Body* body;
    int born;
  };
  b2World world_{b2Vec2(0, -9.81f)};
  Counter listener_;
  std::deque<Knife> knives_;
  int steps_ = 0;
};

}  // namespace pp::bench
