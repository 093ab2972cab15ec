/*
 * Turns text lines into actions on a running host. Each line is split into words, checked for its
 * argument count and dispatched on the first word. Input and time commands step the host's frames,
 * while the others read or change the scene through a SceneQuery made for that line. Results go to
 * the output stream as one JSON object a line, and failures go to the error stream, where the
 * first one ends a script.
 */
#include "app/script_driver.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "app/engine_host.h"
#include "app/scene_query.h"
#include "app/state_hash.h"
#include "app/whole_number.h"
#include "platform/core/input.h"
#include "platform/core/type_info.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace pp {
namespace {

// Every frame the driver steps has this fixed length, so a script's game time does not depend on
// how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// A day of game time: a longer run is a mistake in the script, not a test.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr long kMaxFrames = 24L * 60 * 60 * 60;

// The seconds of `text`, or what is wrong with it.
std::string ParseSeconds(const std::string& text, double* out) {
  // strtod leaves `end` at the first character it did not use, so "1.5x" is refused at the x.
  // Empty text needs its own test, since there `end` already points at the terminator. strtod also
  // accepts "inf" and "nan", which the finite test refuses.
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxSeconds)
    return "needs seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ", got '" +
           text + "'";
  *out = v;
  return "";
}

// A saved key holds a 32-bit integer: a whole number past that range is refused, never cut.
std::string CheckSavedInteger(const std::string& expr, const std::string& text) {
  // Other expressions, and values that do not look whole, pass here unchecked. For a `prefs.` key,
  // 2147483647 passes and 2147483648 is refused.
  int value = 0;
  if (!expr.starts_with("prefs.") || !LooksWhole(text)) return "";
  std::string why = ParseWhole<int>(text, INT_MIN, INT_MAX, value);
  return why.empty() ? "" : "set " + expr + ": " + why;
}

}  // namespace

// Walks the line once with two flags: `quoted` makes blanks ordinary characters, and `inWord` says
// a word has begun even if it has no characters yet. Quotes may sit inside a word, so a "b c"d
// gives the two words a and b cd.
std::vector<std::string> SplitCommand(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      // A backslash escapes only inside quotes, and takes the next character as it is; outside
      // quotes it is an ordinary character.
      if (ch == '\\' && i + 1 < line.size())
        cur += line[++i];
      else if (ch == '"')
        quoted = false;
      else
        cur += ch;
    } else if (ch == '"') {
      // Setting `inWord` here lets "" come out as an empty word instead of vanishing.
      quoted = inWord = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      if (inWord) words.push_back(std::move(cur));
      // A string that was moved from has no promised content, so it is cleared before the next
      // word builds on it.
      cur.clear();
      inWord = false;
    } else {
      cur += ch;
      inWord = true;
    }
  }
  // The last word has no blank after it to end it; a quote still open runs to the end of the line.
  if (inWord) words.push_back(std::move(cur));
  return words;
}

// Returns false so that a caller can report and leave in one statement.
bool ScriptDriver::Fail(const std::string& message) {
  err_ << "error: " << message << std::endl;
  return false;
}

// Blank lines and lines whose first word starts with # count as success. Exceptions from the scene
// query or the host become failures here, so a bad expression ends the command and not the
// process.
bool ScriptDriver::Run(const std::string& line) {
  std::vector<std::string> w = SplitCommand(line);
  if (w.empty() || w[0].starts_with("#")) return true;
  const std::string& cmd = w[0];
  SceneQuery q(host_.world());
  try {
    if (cmd == "tap" || cmd == "enter" || cmd == "back") {
      if (w.size() != 1) return Fail(cmd + " takes no argument");
      if (cmd == "tap")
        host_.QueueTap();
      else if (cmd == "enter")
        host_.QueueTapKey();
      else
        host_.QueueBack();
      host_.Frame(kFrame);
    } else if (cmd == "frames") {
      if (w.size() != 2) return Fail("frames needs a number of frames: " + line);
      long n = 0;
      if (std::string why = ParseWhole<long>(w[1], 0, kMaxFrames, n); !why.empty())
        return Fail("frames " + why);
      // A quit request cuts the run short, and the command still succeeds.
      for (long i = 0; i < n && !Device::QuitRequested(); ++i) host_.Frame(kFrame);
    } else if (cmd == "wait") {
      if (w.size() != 2) return Fail("wait needs seconds: " + line);
      double s = 0;
      if (std::string why = ParseSeconds(w[1], &s); !why.empty()) return Fail("wait " + why);
      // Frame-clock seconds, so a wait ends while the game is paused too.
      double until = Time::unscaledTimeAsDouble() + s;
      // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
      // one frame too many.
      while (Time::unscaledTimeAsDouble() + 1e-9 < until && !Device::QuitRequested())
        host_.Frame(kFrame);
    } else if (cmd == "get") {
      if (w.size() != 2) return Fail("get needs one expression");
      out_ << Json{{"get", w[1]}, {"value", q.Get(w[1])}}.dump() << std::endl;
    } else if (cmd == "set") {
      if (w.size() != 2 && w.size() != 3) return Fail("set needs an expression and a value");
      if (w.size() == 3)
        if (std::string why = CheckSavedInteger(w[1], w[2]); !why.empty()) return Fail(why);
      // Nothing after the expression sets an empty text.
      q.Set(w[1], w.size() == 3 ? ParseArgument(w[2]) : Json(""));
    } else if (cmd == "call") {
      if (w.size() < 2) return Fail("call needs TYPE.OPERATION");
      std::vector<Json> args;
      for (size_t i = 2; i < w.size(); ++i) args.push_back(ParseArgument(w[i]));
      Json v = q.Call(w[1], args);
      out_ << Json{{"call", w[1]}, {"value", v}}.dump() << std::endl;
    } else if (cmd == "count") {
      if (w.size() != 2) return Fail("count needs a type");
      out_ << Json{{"count", w[1]}, {"value", q.Count(w[1])}}.dump() << std::endl;
    } else if (cmd == "click") {
      if (w.size() != 2) return Fail("click needs one expression");
      Button* b = nullptr;
      GameObject* o = nullptr;
      // TYPE.OP and TYPE.FIELD look alike, so the type registry decides: only a registered type
      // that has the named operation is searched for by its bound button. Anything else, including
      // names starting with @, is resolved as an expression below.
      if (const size_t dot = w[1].find('.'); dot != std::string::npos && !w[1].starts_with("@")) {
        const TypeInfo* type = TypeRegistry::Find(w[1].substr(0, dot));
        if (type && type->FindOp(w[1].substr(dot + 1))) {
          b = q.BoundButton(type->name, w[1].substr(dot + 1));
          o = b->gameObject();
        }
      }
      if (!b) {
        // The expression may name an object or one of its components; a component stands for the
        // object it sits on. A null target passes through both casts as null and ends in the
        // failure below.
        Object* target = q.Resolve(w[1]);
        o = dynamic_cast<GameObject*>(target);
        if (!o)
          if (auto* c = dynamic_cast<Component*>(target)) o = c->gameObject();
        b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) return Fail("'" + w[1] + "' has no button");
      }
      UiSystem* ui = UiSystem::Current();
      if (!ui || !ui->ClickButton(*b))
        return Fail("the button on '" + o->name +
                    "' cannot be clicked (inactive or not interactable)");
    } else if (cmd == "hash") {
      if (w.size() != 1) return Fail("hash takes nothing after it");
      // Holds "0x", 16 digits and the terminator, 19 bytes. The digest is printed as text because
      // many JSON readers keep numbers as doubles, which cannot hold every 64-bit value.
      char hex[24];
      std::snprintf(hex, sizeof hex, "0x%016llx",
                    static_cast<unsigned long long>(HashState(host_.world())));
      out_ << Json{{"hash", hex}}.dump() << std::endl;
    } else if (cmd == "screenshot") {
      if (w.size() != 2) return Fail("screenshot needs a file name");
      std::string err;
      if (!host_.Screenshot(w[1], 450, 800, &err)) return Fail(err);
    } else {
      return Fail("unknown command '" + cmd + "'");
    }
  } catch (const QueryError& e) {
    // This handler must come before the general one, which would also match a QueryError and put
    // the whole line in front of its message.
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(line + ": " + e.what());
  }
  return true;
}

// A quit from the game (its QUIT button) ends the script there, as it ends a window or --frames
// run.
int ScriptDriver::RunScript(std::istream& in) {
  std::string line;
  // The quit test comes before the read, so no line after the quit is taken from the stream; the
  // exit code is then 0.
  while (!Device::QuitRequested() && std::getline(in, line))
    if (!Run(line)) return 1;
  return 0;
}

}  // namespace pp
