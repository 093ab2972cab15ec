#pragma once
// The social layer's app events as the game's rules log them: the social folder rests on the
// shared state alone, so it installs the logging here when the program starts. An event logged
// while nobody installed it logs once in the wiring log and is skipped.
#include <functional>

namespace pp {

enum class AppEvent {
  GameStart,
  GameEnd,
  GameEndLevels,
  GameEndEndless,
  AdShownInterstitial,
  OmcShown,
  RewardedShown,
};

class AppEventSeam {
 public:
  // Returns the operation it replaces, so a test that records the events can put it back.
  static std::function<void(AppEvent)> Install(std::function<void(AppEvent)> logAppEvent);
  static void Log(AppEvent event);

 private:
  static std::function<void(AppEvent)>& Installed();
};

}  // namespace pp
