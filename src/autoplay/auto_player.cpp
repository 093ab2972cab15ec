/*
 * Watches the scene each frame and queues a tap when the predicted flight of the waiting knife is
 * worth it. Update refreshes the targets and knives first, because WaitingKnife and KnifeInFlight
 * read the list WatchTargets fills; then an open box may take the frame, and only after that is a
 * throw weighed. Target motion comes from comparing positions kept between frames. Box presses and
 * knife taps share lastTapFrame_, which times both the repeats and the patience.
 */
#include "autoplay/auto_player.h"

#include "autoplay/tap_injector.h"
#include "platform/components/camera.h"
#include "platform/components/collider_2d.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

namespace pp {
namespace {

constexpr float kGravity = 9.81f;

// `bomb` is written on every call, also for an object that is no target.
bool IsTarget(const GameObject& o, bool* bomb) {
  *bomb = o.CompareTag("Boom") || o.CompareTag("BoomGold");
  return *bomb || o.CompareTag("Fruits");
}

// A target still in play: not yet struck (the knife switches off what it strikes).
bool Untouched(const WatchedParts& p) {
  return p.collider && p.collider->enabled();
}

// The turning body that carries the object (a wheel), if any.
Rigidbody2D* CarryingBody(const WatchedParts& p) {
  for (Rigidbody2D* rb : p.hinged)
    if (rb->bodyType == RigidbodyType2D::Dynamic) return rb;
  return nullptr;
}

// The slot index fills the high 32 bits and the generation the low ones, so index 3 with
// generation 2 gives 0x300000002. A new generation in the same slot is a new key and inherits no
// motion history.
uint64_t Key(const Object& o) {
  return (static_cast<uint64_t>(o.slot().index) << 32) | o.slot().generation;
}

// Where a thrown knife's flight ends: the bottom of the main camera's trigger, less the knife's
// own half-length.
float Ceiling(const WatchedParts& knife) {
  float half = 0.5f;
  if (knife.box) half = knife.box->size.y * 0.5f;
  Camera* cam = Camera::main();
  auto* zone = cam ? cam->GetComponent<BoxCollider2D>() : nullptr;
  if (!zone) return 5.0f - half;
  // With the camera at y 0 and a zone of offset 6 and height 2, the bottom is at 5; a blade 1.2
  // long then stops at 4.4. Scale is not applied to either size.
  float bottom = cam->gameObject()->transform().position().y + zone->offset.y - zone->size.y * 0.5f;
  return bottom - half;
}

}  // namespace

PP_DEFINE_COMPONENT(AutoPlayer)

void AutoPlayer::Describe(ClassBuilder<AutoPlayer>& c) {
  c.Field("boxButtons", &AutoPlayer::boxButtons);
  c.Field("videoWaitFrames", &AutoPlayer::videoWaitFrames);
  c.Field("throwImpulse", &AutoPlayer::throwImpulse);
  c.Field("flightDelay", &AutoPlayer::flightDelay);
  c.Field("knifeTurnPerFrame", &AutoPlayer::knifeTurnPerFrame);
  c.Field("reach", &AutoPlayer::reach);
  c.Field("retryFrames", &AutoPlayer::retryFrames);
  c.Field("patienceFrames", &AutoPlayer::patienceFrames);
  c.Field("taps", &AutoPlayer::taps);
  c.Field("presses", &AutoPlayer::presses);
}

void AutoPlayer::Awake() {
  TapInjector::Of(*world());
  samples_.reserve(64);
  targets_.reserve(64);
  knives_.reserve(16);
}

void AutoPlayer::Update() {
  ++frame_;
  WatchTargets();
  const WatchedParts* waiting = WaitingKnife();
  GameObject* knife = waiting ? waiting->object : nullptr;
  // True means a box is up, tapped this frame or not, so no throw may follow.
  if (boxes_.Handle(*world(), knife, {boxButtons, videoWaitFrames, retryFrames}, frame_,
                    lastTapFrame_, taps, presses))
    return;
  if (!knife) return;
  bool waited = frame_ - lastTapFrame_ >= retryFrames;
  // Outside a level the tap only has to start one, so no flight is worked out.
  if (!LevelInPlay()) {
    if (waited) Tap(*knife);
    return;
  }
  // A tapped knife still counts as waiting until it flies, so it gets no second tap before
  // retryFrames are over. A different knife may be thrown at once.
  if (knife == tappedKnife_.get() && !waited) return;
  Rigidbody2D* rb = waiting->body;
  KnifeFlight flight;
  flight.start = knife->transform().position().xy();
  // An impulse changes the speed by impulse over mass: 26 on a mass of 2 gives 13. With no body or
  // no positive mass, 1 is used.
  flight.speed = throwImpulse / (rb && rb->mass > 0 ? rb->mass : 1.0f);
  flight.gravity = kGravity * (rb ? rb->gravityScale : 1.0f);
  flight.delay = flightDelay;
  if (BoxCollider2D* blade = waiting->box)
    flight.halfSize = {blade->size.x * 0.5f, blade->size.y * 0.5f};
  float dt = Time::deltaTime();
  // At 0.02 s a frame, -20 degrees per frame is -1000 degrees per second; a zero step gives no
  // turn instead of a division by zero.
  flight.turnDegPerSecond = dt > 0 ? knifeTurnPerFrame / dt : 0.0f;
  flight.ceiling = Ceiling(*waiting);
  // A knife still on its way up may take the fruit first and leave this one nothing to cut.
  if (KnifeInFlight(flight.ceiling)) return;
  // With no safe throw for a long while (a fruit whose every pass lines up with a bomb), a
  // person gives in and risks the bomb.
  bool impatient = frame_ - lastTapFrame_ > patienceFrames;
  if (WorthThrowing(flight, targets_, reach, impatient)) Tap(*knife);
}

const WatchedParts* AutoPlayer::WaitingKnife() const {
  for (const WatchedParts* k : knives_)
    if (IsWaitingKnife(k->body, k->picture)) return k;
  return nullptr;
}

bool AutoPlayer::KnifeInFlight(float ceiling) const {
  // Only a knife still rising below the ceiling holds back the next throw; one that has passed it
  // or is falling does not.
  for (const WatchedParts* k : knives_) {
    Rigidbody2D* rb = k->body;
    if (rb && rb->bodyType == RigidbodyType2D::Dynamic &&
        k->object->transform().position().y < ceiling && rb->velocity().y > 0)
      return true;
  }
  return false;
}

AutoPlayer::Sample& AutoPlayer::SampleOf(uint64_t key) {
  for (auto& [k, sample] : samples_)
    if (k == key) return sample;
  // The reference is good only until the next new key, since adding one may move the vector's
  // storage.
  return samples_.emplace_back(key, Sample{}).second;
}

void AutoPlayer::WatchTargets() {
  std::vector<TargetMotion>& out = targets_;
  out.clear();
  knives_.clear();
  float dt = Time::deltaTime();
  const World& w = *world();
  // knives_ stores the addresses of these entries, not copies, so it is rebuilt on each call and
  // must not outlive them.
  for (const WatchedParts& p : parts_.Of(w, watched_.In(w))) {
    GameObject* o = p.object;
    bool bomb = false;
    if (!o->activeInHierarchy() || o->isDestroyed()) continue;
    if (o->CompareTag("Knife")) {
      knives_.push_back(&p);
      continue;
    }
    if (!IsTarget(*o, &bomb) || !Untouched(p)) continue;
    TargetMotion m;
    m.position = o->transform().position().xy();
    m.bomb = bomb;
    if (p.circle) m.radius = p.circle->radius * o->transform().lossyScale().x;
    Sample& s = SampleOf(Key(*o));
    // A new sample has lastSeen -1, which never equals frame_ - 1 here as frame_ starts at 1, so
    // its count begins at 1.
    s.frames = s.lastSeen == frame_ - 1 ? s.frames + 1 : 1;
    // Velocity needs two positions, and acceleration two velocities, hence three frames. Moving
    // from x 1.0 to 1.1 in 0.02 s is 5 units per second.
    Vec2 velocity = s.frames >= 2 && dt > 0 ? (m.position - s.position) * (1 / dt) : Vec2{};
    // A carried target is described by its wheel's centre and turning speed, because the direction
    // of its own velocity keeps changing along the circle.
    if (Rigidbody2D* carrier = CarryingBody(p)) {
      m.orbits = true;
      m.centre = carrier->gameObject()->transform().position().xy();
      m.angularSpeedDeg = carrier->angularVelocity();
    } else {
      m.velocity = velocity;
      if (s.frames >= 3 && dt > 0) m.acceleration = (velocity - s.velocity) * (1 / dt);
    }
    s.position = m.position;
    s.velocity = velocity;
    s.lastSeen = frame_;
    out.push_back(m);
  }
  // Live targets were all stamped with this frame above, so what goes here has left play; that
  // also keeps the linear search in SampleOf short.
  std::erase_if(samples_, [this](const auto& kv) { return kv.second.lastSeen != frame_; });
}

// Also used for the tap that starts a level, so the same knife then waits out retryFrames before
// it can be thrown.
void AutoPlayer::Tap(GameObject& knife) {
  TapInjector::Of(*world()).QueueTap(knife.transform().position().xy());
  tappedKnife_ = &knife;
  lastTapFrame_ = frame_;
  ++taps;
}

}  // namespace pp
