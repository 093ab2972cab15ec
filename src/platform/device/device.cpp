/*
 * Keeps the device's settings in one shared state that the static methods read and write. Install
 * replaces the identifier and the clock and resets the quit and vibration flags, but leaves the
 * launcher and the screen size as they were. OpenURL hands an address on only after IsOpenableUrl
 * has accepted it.
 */
#include "platform/device/device.h"

#include <strings.h>

#include "platform/device/url_launcher.h"
#include "platform/log/log.h"

namespace pp {
namespace {

struct DeviceState {
  std::string deviceId;
  std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
  std::function<void(const std::string&)> launcher;
  bool quitRequested = false;
  bool vibrationEnabled = true;
  int screenWidth = 0, screenHeight = 0;
};

// Built on first use with the system clock in place, so Now works even before Install.
DeviceState& State() {
  static DeviceState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

void Device::Install(std::string deviceId, std::unique_ptr<IClock> clock) {
  DeviceState& s = State();
  s.deviceId = std::move(deviceId);
  s.clock = clock ? std::move(clock) : std::make_unique<SystemClock>();
  s.quitRequested = false;
  s.vibrationEnabled = true;
}

const std::string& Device::deviceUniqueIdentifier() {
  return State().deviceId;
}

LocalDateTime Device::Now() {
  return State().clock->Now();
}

void Device::Vibrate() {
  if (State().vibrationEnabled) Log("Vibrate");
}

void Device::SetVibrationEnabled(bool on) {
  State().vibrationEnabled = on;
}

bool Device::vibrationEnabled() {
  return State().vibrationEnabled;
}

bool Device::IsOpenableUrl(std::string_view url) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  if (url.size() == schemeLength) return false;
  for (char c : url) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed, and would be
    // refused as control characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

void Device::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    std::string shown;
    // At most 200 bytes are logged, and control characters become '?', so a refused address cannot
    // break the log line; spaces are shown as they are.
    for (char c : url.substr(0, 200)) {
      unsigned char u = static_cast<unsigned char>(c);
      shown += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    Log("OpenURL: refused \"" + shown + "\": only http:// and https:// addresses without spaces" +
        " or control characters are opened");
    return;
  }
  DeviceState& s = State();
  std::string address(url);
  if (s.launcher) {
    s.launcher(address);
  } else {
    LaunchSystemUrlHandler(address);
  }
}

void Device::SetUrlLauncher(std::function<void(const std::string&)> launcher) {
  State().launcher = std::move(launcher);
}

void Device::Quit() {
  State().quitRequested = true;
}
bool Device::QuitRequested() {
  return State().quitRequested;
}

void Device::SetScreenSize(int width, int height) {
  State().screenWidth = width;
  State().screenHeight = height;
}
int Device::screenWidth() {
  return State().screenWidth;
}
int Device::screenHeight() {
  return State().screenHeight;
}

}  // namespace pp
