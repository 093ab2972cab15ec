#pragma once
// Field values that name content assets: sprites, sounds and animator controllers by name,
// curves inline. Defined in asset_traits.cpp.
#include "platform/anim/animation_curve.h"
#include "platform/components/asset_database.h"
#include "platform/core/field_traits.h"
#include "platform/image/texture.h"

namespace pp {

// An asset field holds a name in content, found in the asset database; null when empty.
template <>
struct FieldTraits<SpritePtr> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const SpritePtr& a, Json& out);
  static void FromJson(const Json& j, SpritePtr& a, const LoadContext& ctx);
};

template <>
struct FieldTraits<AudioClipPtr> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const AudioClipPtr& a, Json& out);
  static void FromJson(const Json& j, AudioClipPtr& a, const LoadContext& ctx);
};

template <>
struct FieldTraits<ControllerPtr> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const ControllerPtr& a, Json& out);
  static void FromJson(const Json& j, ControllerPtr& a, const LoadContext& ctx);
};

// [[time, value, inTangent, outTangent], ...]
template <>
struct FieldTraits<AnimationCurve> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const AnimationCurve& c, Json& out);
  static void FromJson(const Json& j, AnimationCurve& c, const LoadContext&);
};

// Run-time pictures: shown by size, never read from content.
template <>
struct FieldTraits<TexturePtr> {
  static constexpr bool kHasRefs = false;
  static void ToJson(const TexturePtr& t, Json& out);
  static void FromJson(const Json& j, TexturePtr& t, const LoadContext&);
};

}  // namespace pp
