/*
 * Turns a controller's curves into a flat table of direct targets and writes animated values into
 * them. Bind resolves each clip's curves into the slots of their track numbers, and Apply acts on
 * the kind found in a slot. Color tracks share one list of tintable components, each owning a
 * range of it. Fields that threw are remembered across binds. A caller must check BoundTo, and
 * bind again if it fails, before calling Apply.
 */
#include "platform/components/animator_tracks.h"

#include <string_view>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/components/drawable.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// Goes down one name at a time: for "arm/hand" the first pass finds "arm" and leaves "hand", the
// second finds "hand" and leaves nothing. A name that matches no child makes the result null and
// ends the walk.
GameObject* FindPath(GameObject& root, std::string_view path) {
  GameObject* o = &root;
  while (o && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    GameObject* next = nullptr;
    for (Transform* c : o->transform().children())
      if (c->gameObject()->name == part) next = c->gameObject();
    o = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return o;
}

// Returns an address inside v, so v must be the transform's own vector and not a copy.
float* Axis(Vec3& v, char axis) {
  return axis == 'x' ? &v.x : axis == 'y' ? &v.y : axis == 'z' ? &v.z : nullptr;
}

int Channel(char c) {
  return c == 'r' ? 0 : c == 'g' ? 1 : c == 'b' ? 2 : c == 'a' ? 3 : -1;
}

// Every channel other than 0, 1 and 2 gives alpha, -1 included, so callers must rule out -1 first.
float& ChannelOf(Color& c, int channel) {
  return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
}

}  // namespace

void AnimatorTracks::Renew() {
  // A null controller makes BoundTo false for any controller, whatever the version, which forces a
  // Bind before the next write.
  controller_ = nullptr;
  version_ = 0;
  tracks_.clear();
  tints_.clear();
  refused_.clear();
}

void AnimatorTracks::Bind(GameObject& root, const AnimatorController& controller,
                          uint64_t version) {
  controller_ = &controller;
  version_ = version;
  // All slots start as Kind::None, so a track that no clip fills does nothing when applied.
  tracks_.assign(controller.trackCount(), Track{});
  tints_.clear();
  for (const AnimatorState& state : controller.states()) {
    if (!state.clip) continue;
    // A state whose firstTrack is 5 and whose clip has 3 curves fills slots 5 to 7; Apply must be
    // given the same numbering.
    for (size_t i = 0; i < state.clip->curves.size(); ++i)
      tracks_[state.firstTrack + i] = Resolve(root, state.clip->curves[i]);
  }
}

bool AnimatorTracks::Refused(const Component& c, const FieldInfo& f) const {
  for (const auto& [slot, field] : refused_)
    if (slot == c.slot() && field == &f) return true;
  return false;
}

AnimatorTracks::Track AnimatorTracks::Resolve(GameObject& root, const CurveBinding& binding) {
  Track t;
  GameObject* o = FindPath(root, binding.path);
  if (!o) return t;
  const std::string_view property = binding.property;
  // Splits at the first dot: "localScale.y" gives head "localScale" and rest "y". Only the first
  // character of the rest is used as axis or channel, and it is 0 when there is no dot.
  const size_t dot = property.find('.');
  const std::string_view head = property.substr(0, dot);
  const std::string_view rest =
      dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);
  const char axis = rest.empty() ? 0 : rest[0];
  Transform& transform = o->transform();
  if (head == "active") {
    t.kind = Kind::Active;
    t.object = o;
  } else if (head == "localPosition" || head == "localScale" || head == "localEulerAngles") {
    Vec3& v = head == "localPosition" ? transform.localPosition
              : head == "localScale"  ? transform.localScale
                                      : transform.localEulerAngles;
    // An unknown axis gives null and leaves the track at Kind::None, so Apply never writes through
    // a null number.
    if ((t.number = Axis(v, axis))) t.kind = Kind::Number;
  } else if (head == "color") {
    t.kind = Kind::Color;
    t.channel = Channel(axis);
    // The range is kept as an index and a count, since tints_ may move its storage as later tracks
    // add to it.
    t.firstTint = tints_.size();
    for (auto& c : o->components())
      if (auto* tint = dynamic_cast<Tintable*>(c.get())) tints_.push_back(tint);
    t.tintCount = tints_.size() - t.firstTint;
  } else {
    // "Type.field" searches only components of that type; a name without a dot is all field and
    // matches any type.
    const std::string_view type = dot == std::string_view::npos ? std::string_view() : head;
    const std::string_view field = dot == std::string_view::npos ? head : rest;
    for (auto& c : o->components()) {
      if (!type.empty() && c->type().name != type) continue;
      if (const FieldInfo* f = c->type().FindField(field)) {
        // Stops rather than trying the next component: the first one with the field is the target,
        // and a refusal must not shift the curve to another.
        if (Refused(*c, *f)) break;
        t.kind = Kind::Field;
        t.component = c.get();
        t.field = f;
        break;
      }
    }
  }
  return t;
}

void AnimatorTracks::Apply(size_t track, float value) {
  if (track >= tracks_.size()) return;
  Track& t = tracks_[track];
  switch (t.kind) {
    case Kind::None:
      break;
    case Kind::Active:
      // Curves carry only floats, so the value is cut at one half: 0.6 activates, 0.5 and below
      // deactivate.
      t.object->SetActive(value > 0.5f);
      break;
    case Kind::Number:
      *t.number = value;
      break;
    case Kind::Color:
      for (size_t i = t.firstTint; i < t.firstTint + t.tintCount; ++i) {
        // Reads the current color, changes one channel and writes it back, so separate tracks for
        // r, g, b and a do not undo each other.
        Color col = tints_[i]->GetColor();
        if (t.channel >= 0) ChannelOf(col, t.channel) = value;
        tints_[i]->SetColor(col);
      }
      break;
    case Kind::Field:
      try {
        t.field->set(*t.component, value, LoadContext{});
      } catch (const FieldError& e) {
        Log("animator on " + t.component->gameObject()->name + ": " + t.component->type().name +
            "." + t.field->name + " cannot be animated: " + e.what());
        // The kind set below silences this binding; the remembered pair keeps the next Bind from
        // choosing the field again.
        refused_.emplace_back(t.component->slot(), t.field);
        t.kind = Kind::None;
      }
      break;
  }
}

}  // namespace pp
