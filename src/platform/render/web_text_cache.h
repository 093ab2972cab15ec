#pragma once
// Texts drawn once by the page's font engine into canvases of their own, kept per (text, size,
// weight, outline, wrap, alignment, colours, fit) so that a steady frame lays out and rasterises
// no glyphs: a draw is one image copy. The alpha is applied at draw time, so a fading text costs
// nothing. Text to fit is laid out on its own lines only and drawn at the largest size, down to
// a minimum, at which it fits its box. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/render_types.h"
#include "platform/render/text_look.h"

namespace pp {

struct WebTextKey : TextLook {
  std::string text;
  bool operator==(const WebTextKey&) const = default;
};

// One text's picture in the page: its id there and its size in pixels.
struct WebTextImage {
  int id = 0;
  int width = 0, height = 0;
  int emPx = 0;  // the size it was drawn at
  uint64_t lastUsed = 0;
  bool kept = false;  // made ahead of its first draw: never evicted for being idle
};

class WebTextCache {
 public:
  WebTextCache() = default;
  ~WebTextCache();
  WebTextCache(const WebTextCache&) = delete;
  WebTextCache& operator=(const WebTextCache&) = delete;

  // The picture of `key`, made when there is none; nullptr when the text draws to nothing (e.g.
  // only spaces at size 0).
  const WebTextImage* Get(const WebTextKey& key, uint64_t frame);
  // As Get, and the picture is kept.
  const WebTextImage* Keep(const WebTextKey& key, uint64_t frame);
  bool Has(const WebTextKey& key) const { return images_.contains(key); }
  // A picture of the same text and look at another size, to stand in for `key`'s: a kept one
  // near `key`'s size (a box's label scaled by the box's opening), else, with `any`, the last one
  // made within half to twice the size. nullptr when there is none; `stretch` is `key`'s size
  // over the picture's.
  const WebTextImage* Near(const WebTextKey& key, uint64_t frame, bool any, float* stretch);
  // Drops the pictures not used for more than `maxIdleFrames`, except kept ones.
  void Evict(uint64_t frame, uint64_t maxIdleFrames);
  // Kept pictures become ordinary ones again (e.g. at another screen scale, where the texts need
  // others).
  void ReleaseKept();

  uint64_t renders() const { return renders_; }
  size_t size() const { return images_.size(); }

 private:
  struct Hash {
    size_t operator()(const WebTextKey& k) const;
  };
  // The key with its sizes left out.
  static WebTextKey Shape(const WebTextKey& key);

  std::unordered_map<WebTextKey, WebTextImage, Hash> images_;
  // Shape -> the key of a picture of that shape: the kept one, the last one made.
  std::unordered_map<WebTextKey, WebTextKey, Hash> keptByShape_, lastByShape_;
  int nextId_ = 1;
  uint64_t renders_ = 0;
};

}  // namespace pp
