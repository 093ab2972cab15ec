/*
 * Carries the input gathered by the page into InputEvents and passes the on-screen keyboard's text
 * both ways. Poll takes the frame's numbers in one call as a float array and the typed text in a
 * second.
 */
#include "platform/render/web_page_events.h"

#include <cstdlib>
#include <string>

#include "platform/log/log.h"

// The page's side, in web_page_events.js. pp_events_take fills kFields floats.
extern "C" {
int pp_events_listen();
void pp_events_take(float* fields);
int pp_events_text(char* utf8, int capacity);
void pp_keyboard_show(const char* utf8);
void pp_keyboard_hide();
char* pp_keyboard_take();
void pp_keyboard_set(const char* utf8);
}

namespace pp {
namespace {

// The page writes by these positions, so any change of order must be made on both sides. kFields
// stays last: it is the count, 14, and sizes the array in Poll.
enum Field {
  kDown,
  kDownX,
  kDownY,
  kUp,
  kHeld,
  kX,
  kY,
  kBack,
  kHidden,
  kShown,
  kWheel,
  kBackspaces,
  kReturns,
  kTapKeys,
  kFields
};

}  // namespace

WebPageEvents::WebPageEvents() {
  if (!pp_events_listen()) Log("input: the page has no canvas \"#screen\"; taps are not heard");
}

void WebPageEvents::Poll(InputEvents& ev) {
  float f[kFields] = {};
  pp_events_take(f);
  ev.pointerDown = f[kDown] != 0;
  ev.pointerDownPosition = {f[kDownX], f[kDownY]};
  ev.pointerUp = f[kUp] != 0;
  ev.pointerHeld = f[kHeld] != 0;
  ev.pointerPosition = {f[kX], f[kY]};
  ev.backDown = f[kBack] != 0;
  ev.minimized = f[kHidden] != 0;
  ev.restored = f[kShown] != 0;
  ev.wheel = f[kWheel];
  ev.backspaces = static_cast<int>(f[kBackspaces]);
  ev.returns = static_cast<int>(f[kReturns]);
  ev.tapKeys = static_cast<int>(f[kTapKeys]);
  char text[256];
  const int n = pp_events_text(text, sizeof text);
  // The page's count sets the length, not a terminator; it must lie between 0 and 256.
  ev.text.assign(text, static_cast<size_t>(n));
}

void WebPageEvents::ShowKeyboard(const std::string& text) {
  pp_keyboard_show(text.c_str());
}

void WebPageEvents::HideKeyboard() {
  pp_keyboard_hide();
}

std::optional<std::string> WebPageEvents::TakeKeyboardText() {
  char* text = pp_keyboard_take();
  if (!text) return std::nullopt;
  // Copied first, because the buffer is the caller's to free. An empty text still counts as a
  // change, unlike null.
  std::string out = text;
  std::free(text);
  return out;
}

void WebPageEvents::SetKeyboardText(const std::string& text) {
  pp_keyboard_set(text.c_str());
}

}  // namespace pp
