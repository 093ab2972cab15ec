#pragma once
// A float held within 0..1: values assigned from code or read from content are clamped, and a
// NaN reads as 0.
#include "platform/core/field_traits.h"

namespace pp {

class UnitInterval {
 public:
  constexpr UnitInterval(float v = 0) : value_(v > 0 ? (v < 1 ? v : 1) : 0) {}
  constexpr operator float() const { return value_; }

 private:
  float value_;
};

template <>
struct FieldTraits<UnitInterval> {
  static constexpr bool kHasRefs = false;
  static void ToJson(UnitInterval v, Json& out) {
    FieldTraits<float>::ToJson(static_cast<float>(v), out);
  }
  static void FromJson(const Json& j, UnitInterval& v, const LoadContext&) { v = JsonFloat(j); }
};

}  // namespace pp
