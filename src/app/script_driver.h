#pragma once
// The headless driver: runs script commands between frames and prints what they read as JSON
// lines. Commands: tap, enter (the tap key: a box that is up presses its default button), back,
// frames N, wait SECONDS, click EXPR, click TYPE.OP (the one active
// button whose click runs it), call TYPE.OP [ARGS...], call @NAME.TYPE.OP [ARGS...], get EXPR,
// count TYPE, set prefs.KEY VALUE, set EXPR [VALUE], hash (the state's digest, as a JSON
// line), screenshot FILE.png. EXPR:
// TYPE.FIELD[.PROPERTY...] (the first live component of TYPE), TYPE.PROPERTY (of that
// component's object), Modules.FIELD, prefs.KEY, or @NAME[.PROPERTY...] (an active object by
// name). Properties of objects: active, name, tag, layer, childCount, child.N or child.NAME,
// position, rotation, scale, a component type name (that component); any other name is looked
// up among the fields of the object's components.
#include <iosfwd>
#include <string>
#include <vector>

namespace pp {

class EngineHost;

class ScriptDriver {
 public:
  ScriptDriver(EngineHost& host, std::ostream& out, std::ostream& err)
      : host_(host), out_(out), err_(err) {}

  // Runs one command; false (with a message naming what is wrong) on an unknown command, type,
  // field or operation, or a malformed argument.
  bool Run(const std::string& line);
  // Runs every line; returns the process exit code (0, or 1 at the first failing command).
  int RunScript(std::istream& in);

 private:
  bool Fail(const std::string& message);
  EngineHost& host_;
  std::ostream& out_;
  std::ostream& err_;
};

// Splits a command line at blanks; double quotes group words ("a b"), with \" and \\ escapes.
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace pp
