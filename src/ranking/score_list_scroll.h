#pragma once
// The scrolling window of the leaderboard's lists. Every frame it stacks the lists under
// `content` top to bottom (in each list the active entries: rows (BoardRow) of `rowHeight`, the
// heading of `headingHeight`; a list (BoardList) whose first row is hidden takes no room and is
// not drawn), moves the stack by the scroll position, and draws only the
// entries that reach into the window (the window's surroundings are covered by the screen's
// frame). Entries start being drawn at most kRevealsPerFrame a frame, so a screen of new rows
// spreads the rendering of their texts over a few frames. A drag that starts inside the window, or
// the mouse wheel over it, scrolls while none of `coveredBy` is shown; the position stays between
// the top and the end.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pp {

class ScoreListScroll : public Component {
  PP_COMPONENT(ScoreListScroll)
 public:
  static constexpr int kRevealsPerFrame = 4;

  Ref<GameObject> content;
  Vec2 size;  // the window, world units, centred on this object
  float headingHeight = 0.5f;
  float rowHeight = 0.8f;
  float listGap = 0.2f;
  float wheelStep = 0.8f;  // world units per wheel notch
  std::vector<Ref<GameObject>> coveredBy;
  float scroll = 0;  // how far the stack is moved up; 0 shows its top

  void OnEnable() override { scroll = 0; }
  void Update() override;
  // Lays the lists out now, for code that has just added entries.
  void Arrange();
  // The height of the stack laid out last.
  float contentHeight() const { return contentHeight_; }

 private:
  void TakeInput();
  // Draws `entry` or not; a first showing uses up one of this frame's reveals.
  void Show(GameObject& entry, bool visible);
  float EntryHeight(const GameObject& entry) const;

  float contentHeight_ = 0;
  // Entries drawn since they last were hidden, by object slot; reveals left in this frame.
  std::unordered_set<uint64_t> drawn_;
  int revealsLeft_ = kRevealsPerFrame;
  bool dragging_ = false;
  float lastY_ = 0;
};

}  // namespace pp
