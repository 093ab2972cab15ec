#pragma once
// The components the bot reads on the objects it watches, looked up once and kept while the
// world's parent links and component lists stay as they were (its hierarchyVersion) and no
// object joins or leaves it: a frame reads fields, never searches components.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pp {

class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class World;

struct WatchedParts {
  GameObject* object = nullptr;
  Rigidbody2D* body = nullptr;
  SpriteRenderer* picture = nullptr;
  Collider2D* collider = nullptr;  // the first collider of any shape
  CircleCollider2D* circle = nullptr;
  BoxCollider2D* box = nullptr;
  // The ancestors, nearest first, that have both a body and a hinge: turning bodies that may
  // carry the object (one carries it while its body is dynamic).
  std::vector<Rigidbody2D*> hinged;
};

class WatchedPartsCache {
 public:
  WatchedPartsCache();
  // The parts of `objects`, which are `world`'s and change only when an object joins or leaves.
  std::span<const WatchedParts> Of(const World& world, const std::vector<GameObject*>& objects);

 private:
  enum Kind : uint8_t {
    kBody = 1,
    kPicture = 2,
    kCollider = 4,
    kCircle = 8,
    kBox = 16,
    kHinge = 32,
    kKnown = 128,
  };
  // Which of the parts' classes `c` is an instance of, worked out once for each class.
  uint8_t KindsOf(const Component& c);
  void Fill(WatchedParts& parts, GameObject& o);

  std::vector<uint8_t> kinds_;       // by the id of a component's class; 0 not yet worked out
  std::vector<WatchedParts> parts_;  // the first count_ are those of the objects
  size_t count_ = 0;
  const World* world_ = nullptr;
  uint64_t objectsVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
};

}  // namespace pp
