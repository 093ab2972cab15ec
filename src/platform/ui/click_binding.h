#pragma once
// One handler of a button's click: an operation of a component on a scene object, called with
// no argument, one constant argument or one object.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/field_traits.h"
#include "platform/core/ref.h"

namespace pp {

struct ClickBinding {
  Ref<GameObject> target;
  std::string component;      // type name; the first component of that type on `target` runs
  std::string method;         // an operation of that type taking no argument or one
  Json arg;                   // the argument (number, text, bool or null) when `argObject` is empty
  Ref<GameObject> argObject;  // when set, the argument (to operations taking an object)

  template <class B>
  static void Describe(B& b) {
    b.Field("target", &ClickBinding::target);
    b.Field("component", &ClickBinding::component);
    b.Field("method", &ClickBinding::method);
    b.Field("arg", &ClickBinding::arg);
    b.Field("argObject", &ClickBinding::argObject);
  }

  // Calls the operation. A missing object, component or operation, or an argument the
  // operation refuses, is logged with `where` and the call skipped; false then.
  bool Invoke(std::string_view where) const;
};

}  // namespace pp
