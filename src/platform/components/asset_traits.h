#pragma once
// Field values that name content assets: sprites, sounds and animator controllers by name,
// curves inline.
#include "platform/anim/animation_curve.h"
#include "platform/components/asset_database.h"
#include "platform/core/field_traits.h"
#include "platform/image/texture.h"

namespace pp {

template <>
struct FieldTraits<SpritePtr> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const SpritePtr& s) { return s ? Json(s->name) : Json(); }
  static void FromJson(const Json& j, SpritePtr& s, const LoadContext& ctx) {
    if (j.is_null()) {
      s = nullptr;
      return;
    }
    if (!j.is_string() || !ctx.assets) throw FieldError("expected a sprite name, got " + j.dump());
    s = ctx.assets->Sprite(j.get<std::string>());
    if (!s) throw FieldError("no sprite named " + j.dump());
  }
};

template <>
struct FieldTraits<AudioClipPtr> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const AudioClipPtr& a) { return a ? Json(a->name()) : Json(); }
  static void FromJson(const Json& j, AudioClipPtr& a, const LoadContext& ctx) {
    if (j.is_null()) {
      a = nullptr;
      return;
    }
    if (!j.is_string() || !ctx.assets) throw FieldError("expected a sound name, got " + j.dump());
    a = ctx.assets->Sound(j.get<std::string>());
    if (!a) throw FieldError("no sound named " + j.dump());
  }
};

template <>
struct FieldTraits<ControllerPtr> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const ControllerPtr& c) { return c ? Json(c->name()) : Json(); }
  static void FromJson(const Json& j, ControllerPtr& c, const LoadContext& ctx) {
    if (j.is_null()) {
      c = nullptr;
      return;
    }
    if (!j.is_string() || !ctx.assets)
      throw FieldError("expected a controller name, got " + j.dump());
    c = ctx.assets->Controller(j.get<std::string>());
    if (!c) throw FieldError("no animator controller named " + j.dump());
  }
};

template <>
struct FieldTraits<AnimationCurve> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const AnimationCurve& c) {
    Json a = Json::array();
    for (const Keyframe& k : c.keys()) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
  }
  static void FromJson(const Json& j, AnimationCurve& c, const LoadContext&) {
    auto parsed = AnimationCurve::FromJson(j);
    if (!parsed) throw FieldError("not a curve: " + j.dump());
    c = std::move(*parsed);
  }
};

// Run-time pictures: shown by size, never read from content.
template <>
struct FieldTraits<TexturePtr> {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const TexturePtr& t) {
    return t ? Json(std::to_string(t->width()) + "x" + std::to_string(t->height())) : Json();
  }
  static void FromJson(const Json& j, TexturePtr& t, const LoadContext&) {
    if (!j.is_null()) throw FieldError("a texture cannot be set from content");
    t = nullptr;
  }
};

}  // namespace pp
