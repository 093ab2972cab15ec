#pragma once
// Builds a StaticTypeInfo from the Describe function of a class with class-wide state only.
// Its accessors hand values back as JSON by value, so this header needs the complete Json type.
#include <nlohmann/json.hpp>

#include "platform/core/class_builder.h"

namespace pp {

class StaticBuilder {
 public:
  explicit StaticBuilder(StaticTypeInfo& info) : info_(info) {}

  template <class M>
  StaticBuilder& Field(const char* name, M* variable) {
    using Tr = FieldTraits<M>;
    info_.fields.push_back(
        {name,
         [variable] {
           Json out;
           Tr::ToJson(*variable, out);
           return out;
         },
         [variable](const Json& j, const LoadContext& ctx) { Tr::FromJson(j, *variable, ctx); }});
    return *this;
  }

  template <class R, class... A>
  StaticBuilder& Op(const char* name, R (*fn)(A...)) {
    info_.ops.push_back({name, sizeof...(A), [fn](const Json& args, const LoadContext& ctx) {
                           Json result;
                           detail::CallWithJson<R, A...>(fn, args, ctx, result,
                                                         std::index_sequence_for<A...>{});
                           return result;
                         }});
    return *this;
  }

 private:
  StaticTypeInfo& info_;
};

}  // namespace pp
