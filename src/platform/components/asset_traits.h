#pragma once
// Field values that name content assets: sprites, sounds and animator controllers by name,
// curves inline.
#include "platform/anim/animation_curve.h"
#include "platform/components/asset_database.h"
#include "platform/core/field_traits.h"
#include "platform/image/texture.h"

namespace pp {

// An asset field holds a name in content; `Lookup` finds it in the asset database.
template <class Ptr, auto Lookup, auto NameOf>
struct NamedAssetTraits {
  static constexpr bool kHasRefs = false;
  static Json ToJson(const Ptr& a) { return a ? Json(NameOf(*a)) : Json(); }
  static void FromJson(const Json& j, Ptr& a, const LoadContext& ctx) {
    if (j.is_null()) {
      a = nullptr;
      return;
    }
    if (!j.is_string() || !ctx.assets) throw FieldError("expected an asset name, got " + j.dump());
    a = (ctx.assets->*Lookup)(j.get<std::string>());
    if (!a) throw FieldError("no asset named " + j.dump());
  }
};

inline const std::string& SpriteName(const Sprite& s) {
  return s.name;
}
inline const std::string& ClipName(const AudioClip& c) {
  return c.name();
}
inline const std::string& ControllerName(const AnimatorController& c) {
  return c.name();
}

template <>
struct FieldTraits<SpritePtr> : NamedAssetTraits<SpritePtr, &AssetDatabase::Sprite, SpriteName> {};
template <>
struct FieldTraits<AudioClipPtr> : NamedAssetTraits<AudioClipPtr, &AssetDatabase::Sound, ClipName> {
};
template <>
struct FieldTraits<ControllerPtr>
    : NamedAssetTraits<ControllerPtr, &AssetDatabase::Controller, ControllerName> {};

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
