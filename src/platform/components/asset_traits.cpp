/*
 * Converts asset fields to and from JSON. Sprites, sounds and controllers share two templates:
 * writing puts out the asset's name, and reading looks that name up in the load context's
 * database. Curves are written whole, key by key, while textures give only their size. Input that
 * cannot be used is reported by throwing FieldError.
 */
#include "platform/components/asset_traits.h"

#include <nlohmann/json.hpp>

namespace pp {
namespace {

// The name comes through a callable because sprites hold it as a member and the other assets
// return it from a method. An empty pointer becomes JSON null.
template <class Ptr, class Name>
void NamedAssetToJson(const Ptr& a, Json& out, Name name) {
  out = a ? Json(name(*a)) : Json();
}

// The lookup is a pointer to the AssetDatabase method for the asset's type. Null input clears the
// field and needs no database; a name needs one.
template <class Ptr, class Lookup>
void NamedAssetFromJson(const Json& j, Ptr& a, const LoadContext& ctx, Lookup lookup) {
  if (j.is_null()) {
    a = nullptr;
    return;
  }
  if (!j.is_string() || !ctx.assets) throw FieldError("expected an asset name, got " + j.dump());
  a = ((*ctx.assets).*lookup)(j.get<std::string>());
  // The field has already been assigned here, so after an unknown name it is null and its former
  // asset is gone.
  if (!a) throw FieldError("no asset named " + j.dump());
}

}  // namespace

void FieldTraits<SpritePtr>::ToJson(const SpritePtr& a, Json& out) {
  NamedAssetToJson(a, out, [](const Sprite& s) -> const std::string& { return s.name; });
}
void FieldTraits<SpritePtr>::FromJson(const Json& j, SpritePtr& a, const LoadContext& ctx) {
  NamedAssetFromJson(j, a, ctx, &AssetDatabase::Sprite);
}

void FieldTraits<AudioClipPtr>::ToJson(const AudioClipPtr& a, Json& out) {
  NamedAssetToJson(a, out, [](const AudioClip& c) -> const std::string& { return c.name(); });
}
void FieldTraits<AudioClipPtr>::FromJson(const Json& j, AudioClipPtr& a, const LoadContext& ctx) {
  NamedAssetFromJson(j, a, ctx, &AssetDatabase::Sound);
}

void FieldTraits<ControllerPtr>::ToJson(const ControllerPtr& a, Json& out) {
  NamedAssetToJson(a, out,
                   [](const AnimatorController& c) -> const std::string& { return c.name(); });
}
void FieldTraits<ControllerPtr>::FromJson(const Json& j, ControllerPtr& a, const LoadContext& ctx) {
  NamedAssetFromJson(j, a, ctx, &AssetDatabase::Controller);
}

void FieldTraits<AnimationCurve>::ToJson(const AnimationCurve& c, Json& out) {
  // Made an array before any key is added, so a curve without keys is written as [] and not as
  // null. A key at time 0 with value 1 and flat tangents becomes [0, 1, 0, 0].
  out = Json::array();
  for (const Keyframe& k : c.keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}
void FieldTraits<AnimationCurve>::FromJson(const Json& j, AnimationCurve& c, const LoadContext&) {
  // Parsed apart and moved in only on success, so bad input leaves the present curve as it was.
  auto parsed = AnimationCurve::FromJson(j);
  if (!parsed) throw FieldError("not a curve: " + j.dump());
  c = std::move(*parsed);
}

void FieldTraits<TexturePtr>::ToJson(const TexturePtr& t, Json& out) {
  // A texture 64 wide and 32 high gives "64x32". This is for display and cannot be read back.
  out = t ? Json(std::to_string(t->width()) + "x" + std::to_string(t->height())) : Json();
}
void FieldTraits<TexturePtr>::FromJson(const Json& j, TexturePtr& t, const LoadContext&) {
  // Null is the one value accepted, and it empties the field.
  if (!j.is_null()) throw FieldError("a texture cannot be set from content");
  t = nullptr;
}

}  // namespace pp
