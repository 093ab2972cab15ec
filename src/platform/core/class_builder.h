/*
 * Turns a component class's Describe function into a TypeInfo that can create instances and reach
 * their fields and methods by name through JSON. BuildTypeInfo hands a ClassBuilder to
 * T::Describe, and each Field or Op call wraps a member pointer in closures that take a plain
 * Component and cast it to T. FieldTraits converts the values to and from JSON. The casts are
 * unchecked, so a field or op must be used only on a component of its own type.
 */
#pragma once
// Builds a TypeInfo from one Describe function per component class.
#include <tuple>
#include <utility>

#include "platform/core/field_traits.h"

namespace pp {

namespace detail {

template <class A>
std::decay_t<A> ArgFromJson(const Json& args, size_t i, const LoadContext& ctx) {
  // The parameter type, stripped of const and reference, needs a default constructor, as FromJson
  // fills an existing value.
  std::decay_t<A> v{};
  FieldTraits<std::decay_t<A>>::FromJson(ArgumentJson(args, i), v, ctx);
  return v;
}

template <class R, class... A, class F, size_t... I>
void CallWithJson(F& f, const Json& args, const LoadContext& ctx, Json& result,
                  std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(ArgFromJson<A>(args, I, ctx)...);
    SetJsonNull(result);
  } else {
    FieldTraits<std::decay_t<R>>::ToJson(f(ArgFromJson<A>(args, I, ctx)...), result);
  }
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  ClassBuilder& Field(const char* name, M C::*member) {
    using Tr = FieldTraits<M>;
    FieldInfo f;
    f.name = name;
    f.get = [member](const Component& c, Json& out) {
      Tr::ToJson(static_cast<const T&>(c).*member, out);
    };
    f.set = [member](Component& c, const Json& j, const LoadContext& ctx) {
      Tr::FromJson(j, static_cast<T&>(c).*member, ctx);
    };
    if constexpr (Tr::kHasRefs)
      f.remap = [member](Component& c, const RemapContext& ctx) {
        Tr::Remap(static_cast<T&>(c).*member, ctx);
      };
    if constexpr (requires(const M& m) { Tr::Target(m); })
      f.target = [member](const Component& c) {
        return Tr::Target(static_cast<const T&>(c).*member);
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Marks the field described last as a reference that content must always set, so a check
  // of the content can name every instance that leaves it empty.
  ClassBuilder& Required() {
    // This marks the last field pushed, so it must come straight after the Field call it belongs
    // to and never before the first one.
    info_.fields.back().required = true;
    return *this;
  }

  template <class R, class C, class... A>
  ClassBuilder& Op(const char* name, R (C::*fn)(A...)) {
    info_.ops.push_back(
        {name, sizeof...(A),
         [fn](Component& c, const Json& args, const LoadContext& ctx, Json& result) {
           // The stated return type R keeps a returned reference a reference; a deduced one would
           // copy the value.
           auto call = [&](auto&&... a) -> R {
             return (static_cast<T&>(c).*fn)(std::forward<decltype(a)>(a)...);
           };
           detail::CallWithJson<R, A...>(call, args, ctx, result, std::index_sequence_for<A...>{});
         }});
    return *this;
  }

  // A pointer to a const method has a different type, so it needs its own overload.
  template <class R, class C, class... A>
  ClassBuilder& Op(const char* name, R (C::*fn)(A...) const) {
    info_.ops.push_back(
        {name, sizeof...(A),
         [fn](Component& c, const Json& args, const LoadContext& ctx, Json& result) {
           auto call = [&](auto&&... a) -> R {
             return (static_cast<const T&>(c).*fn)(std::forward<decltype(a)>(a)...);
           };
           detail::CallWithJson<R, A...>(call, args, ctx, result, std::index_sequence_for<A...>{});
         }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Whether T (or a base between it and Component) declares Update. One that cannot be seen from
// here counts as declared.
template <class T>
constexpr bool DeclaresUpdate() {
  // The type of &T::Update names the class that declares it: a class that merely inherits
  // Component's gives void (Component::*)() and so false, while one with its own override gives
  // its own class and so true.
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  else
    return true;
}

template <class T>
const TypeInfo& BuildTypeInfo(const char* name) {
  static TypeInfo info = [name] {
    TypeInfo t;
    t.name = name;
    t.hasUpdate = DeclaresUpdate<T>();
    t.id = TypeInfo::NextId();
    t.create = [] { return std::make_unique<T>(); };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ClassBuilder<T> b(t);
    T::Describe(b);
    return t;
  }();
  // This static exists once per T, so the type is registered once, on the first call. The registry
  // gets the address of the static info, which outlives the call, not that of the local t.
  static bool added = (TypeRegistry::Add(&info), true);
  (void)added;
  return info;
}

}  // namespace pp
