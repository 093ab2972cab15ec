#pragma once
// The window's focus as the game sees it: a window out of focus or minimised pauses the game
// (GamePause reason "focus": the level timer, physics and sounds stand still) and tells every
// component (OnApplicationPause(true)); focus back on a restored window undoes both. Each
// change is told once.
namespace pp {

class World;

class FocusPause {
 public:
  explicit FocusPause(World& world) : world_(world) {}

  void SetFocused(bool focused) { Update(focused, minimized_); }
  void SetMinimized(bool minimized) { Update(focused_, minimized); }
  bool away() const { return away_; }

 private:
  void Update(bool focused, bool minimized);

  World& world_;
  bool focused_ = true;
  bool minimized_ = false;
  bool away_ = false;
};

}  // namespace pp
