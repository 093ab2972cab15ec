#pragma once
// What the render system draws: components that add sprites or texts to a frame.
#include <vector>

#include "platform/render/render_types.h"

namespace pp {

// One frame's draw list. Items are drawn by rising `order`, and in scene order (parents before
// children, earlier siblings first) within an order.
class DrawList {
 public:
  void Add(int order, SpriteDraw s) { items_.push_back({order, seq_++, std::move(s), {}, false}); }
  void Add(int order, TextDraw t) { items_.push_back({order, seq_++, {}, std::move(t), true}); }
  struct Item {
    int order;
    int seq;
    SpriteDraw sprite;
    TextDraw text;
    bool isText;
  };
  std::vector<Item>& items() { return items_; }
  void Clear() {
    items_.clear();
    seq_ = 0;
  }

 private:
  std::vector<Item> items_;
  int seq_ = 0;
};

// World sprites use their sorting order; UI draws above them (kUiOrderBase + canvas order).
constexpr int kUiOrderBase = 100000;

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(DrawList& list) = 0;
};

// A component whose colour animations and code can set (sprites, images, texts).
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

}  // namespace pp
