/*
 * Lays out the leaderboard lists as one vertical stack and shows the part that falls inside a
 * window. Each Update refills the reveal budget, turns pointer and wheel input into a scroll
 * position, then lets Arrange place the entries, clamp that position and switch drawing on or off.
 * Arrange can also run on its own, and then spends whatever is left of the current budget.
 */
#include "ranking/score_list_scroll.h"

#include <algorithm>

#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "ranking/board_list.h"

namespace pp {
namespace {

bool Shown(const GameObject& o) {
  return o.activeSelf() && !o.isDestroyed();
}

bool HasRows(const GameObject& list) {
  const auto* board = list.GetComponent<BoardList>();
  return board && board->HasRows();
}

// Draws or stops drawing the pictures and texts of a subtree; only changes are applied.
void SetDrawn(GameObject& o, bool drawn) {
  // Only images and texts are switched; other components and the objects' active state are left
  // alone, so a hidden entry still counts in the layout.
  for (auto& c : o.components())
    if ((dynamic_cast<Image*>(c.get()) || dynamic_cast<Text*>(c.get())) && c->enabled() != drawn)
      c->SetEnabled(drawn);
  for (Transform* child : o.transform().children()) SetDrawn(*child->gameObject(), drawn);
}

}  // namespace

PP_DEFINE_COMPONENT(ScoreListScroll)

void ScoreListScroll::Describe(ClassBuilder<ScoreListScroll>& c) {
  c.Field("content", &ScoreListScroll::content);
  c.Field("size", &ScoreListScroll::size);
  c.Field("headingHeight", &ScoreListScroll::headingHeight);
  c.Field("rowHeight", &ScoreListScroll::rowHeight);
  c.Field("listGap", &ScoreListScroll::listGap);
  c.Field("wheelStep", &ScoreListScroll::wheelStep);
  c.Field("coveredBy", &ScoreListScroll::coveredBy);
  c.Field("scroll", &ScoreListScroll::scroll);
}

float ScoreListScroll::EntryHeight(const GameObject& entry) const {
  return entry.GetComponent<BoardRow>() ? rowHeight : headingHeight;
}

void ScoreListScroll::Update() {
  // The budget must be refilled before Arrange spends it, and input comes first so that a new
  // scroll position is clamped and laid out in the same frame.
  revealsLeft_ = kRevealsPerFrame;
  TakeInput();
  Arrange();
}

void ScoreListScroll::Show(GameObject& entry, bool visible) {
  // Slot index in the high 32 bits, generation in the low: index 3, generation 2 gives
  // 0x300000002. A reused slot with a new generation therefore counts as a new entry.
  const uint64_t key = uint64_t{entry.slot().index} << 32 | entry.slot().generation;
  if (visible && !drawn_.contains(key)) {
    if (revealsLeft_ <= 0)
      visible = false;  // its turn comes in a later frame
    else {
      --revealsLeft_;
      drawn_.insert(key);
    }
  } else if (!visible) {
    // Forgetting the entry makes it take a reveal again when it next scrolls into view.
    drawn_.erase(key);
  }
  SetDrawn(entry, visible);
}

void ScoreListScroll::TakeInput() {
  const InputFrame& in = Input::frame();
  const bool covered = std::any_of(coveredBy.begin(), coveredBy.end(),
                                   [](const auto& o) { return o && o->activeInHierarchy(); });
  const bool over = UiRectContains(gameObject()->transform(), size, in.pointerWorld);
  // A cover ends the drag, so the list cannot jump when the cover goes away; scrolling by drag
  // then needs a new press.
  if (covered) {
    dragging_ = false;
    return;
  }
  if (in.pointerDown && over) {
    dragging_ = true;
    lastY_ = in.pointerWorld.y;
  } else if (dragging_ && in.pointerHeld) {
    // Moving the pointer up by 0.3 adds 0.3, so the stack follows it. The drag goes on even after
    // the pointer leaves the window.
    scroll += in.pointerWorld.y - lastY_;
    lastY_ = in.pointerWorld.y;
  } else {
    dragging_ = false;
  }
  if (in.wheel != 0 && over) scroll -= in.wheel * wheelStep;
}

void ScoreListScroll::Arrange() {
  GameObject* stack = content.get();
  if (!stack) return;
  float cursor = 0;  // from the top of the stack down
  bool first = true;
  for (Transform* list : stack->transform().children()) {
    if (!HasRows(*list->gameObject())) continue;
    if (!first) cursor += listGap;
    first = false;
    list->localPosition.x = 0;
    list->localPosition.y = -cursor;
    float inner = 0;
    for (Transform* entry : list->children()) {
      if (!Shown(*entry->gameObject())) continue;
      const float h = EntryHeight(*entry->gameObject());
      entry->localPosition.x = 0;
      // Positions are entry centres. A heading of 0.5 and one row of 0.8 land at -0.25 and -0.9;
      // the next list, after a gap of 0.2, starts at -1.5.
      entry->localPosition.y = -(inner + h / 2);
      inner += h;
    }
    cursor += inner;
  }
  contentHeight_ = cursor;
  // Content 10 high in a window of 6 scrolls from 0 to 4. The inner max keeps the upper bound at 0
  // for short content, as std::clamp needs bounds in order.
  scroll = std::clamp(scroll, 0.0f, std::max(0.0f, contentHeight_ - size.y));
  const float top = size.y / 2;
  stack->transform().localPosition.y = top + scroll;

  // Entries wholly outside the window, and lists without rows, are not drawn.
  for (Transform* list : stack->transform().children()) {
    if (!HasRows(*list->gameObject())) {
      SetDrawn(*list->gameObject(), false);
      continue;
    }
    for (Transform* entry : list->children()) {
      if (!Shown(*entry->gameObject())) continue;
      const float h = EntryHeight(*entry->gameObject());
      // The entry's centre measured from the window's centre. With a window 6 high, a row of 0.8
      // at 3.3 reaches down to 2.9 and is drawn; at 3.5 it ends at 3.1 and is not.
      const float y = list->localPosition.y + entry->localPosition.y + top + scroll;
      Show(*entry->gameObject(), y + h / 2 > -top && y - h / 2 < top);
    }
  }
}

}  // namespace pp
