#pragma once
// Class-wide access to the device, as game code calls it: Device::deviceUniqueIdentifier(),
// Device::Now(), Device::Vibrate(), Device::OpenURL(...), Device::Quit(). The app installs the
// identifier and the clock once; everything here runs on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device/clock.h"

namespace pp {

class Device {
 public:
  // Sets the identifier and the clock (nullptr: the system clock), clears the quit request and
  // turns vibration on.
  static void Install(std::string deviceId, std::unique_ptr<IClock> clock);

  static const std::string& deviceUniqueIdentifier();
  static LocalDateTime Now();

  // On desktop a vibration is the log line "Vibrate". Nothing while the player has turned
  // vibration off.
  static void Vibrate();
  static void SetVibrationEnabled(bool on);
  static bool vibrationEnabled();

  // Opens http:// and https:// addresses (scheme in any case, something after it, no spaces or
  // control characters) with the launcher; anything else is refused with a log line.
  static void OpenURL(std::string_view url);
  // Replaces the system handler (tests, headless runs); nullptr restores it.
  static void SetUrlLauncher(std::function<void(const std::string&)> launcher);
  static bool IsOpenableUrl(std::string_view url);

  // Asks the loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();

  // Set by the renderer whenever the drawable size changes.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();
};

}  // namespace pp
