/*
 * Resolves a click binding at the moment of the click: target object, component type, component,
 * then operation. A step that fails goes through Skip, which logs the reason, so the caller can
 * carry on with its next handler.
 */
#include "platform/ui/click_binding.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// Returns false so that Invoke can log and leave in one statement.
bool Skip(std::string_view where, const ClickBinding& b, const std::string& why) {
  Log(std::string(where) + ": click handler " + b.component + "." + b.method + " skipped: " + why);
  return false;
}

}  // namespace

bool ClickBinding::Invoke(std::string_view where) const {
  GameObject* obj = target.get();
  if (!obj) return Skip(where, *this, "its target object is missing or destroyed");
  const TypeInfo* type = TypeRegistry::Find(component);
  if (!type) return Skip(where, *this, "no component type is named '" + component + "'");
  Component* c = obj->GetComponent(*type);
  if (!c) return Skip(where, *this, "'" + obj->name + "' has no " + component);
  const OpInfo* op = type->FindOp(method);
  if (!op) return Skip(where, *this, component + " has no operation '" + method + "'");
  if (op->arity > 1)
    return Skip(where, *this,
                "it takes " + std::to_string(op->arity) + " arguments, a click passes at most one");
  Json args = Json::array();
  // With arity 0 the array stays empty, and an argument set in content is ignored.
  if (op->arity == 1) {
    if (argObject)
      SlotJson(argObject.get(), args.emplace_back());
    else
      args.push_back(arg);
  }
  // A std::exception from the operation becomes a logged skip; whatever the operation changed
  // before throwing stays changed.
  try {
    Json ignored;
    op->call(*c, args, LoadContext{}, ignored);
  } catch (const std::exception& e) {
    return Skip(where, *this, e.what());
  }
  return true;
}

}  // namespace pp
