#include "platform/render/web_text_cache.h"

#include <functional>

#include "platform/log/log.h"

// The page's side, in web_canvas_renderer.js. pp_canvas_text_make fills size with the picture's
// width, height and the size it was drawn at; it returns 0 when there is nothing to draw.
extern "C" {
int pp_canvas_text_make(int id, const char* utf8, int emPx, int bold, int wrapPx, int outlinePx,
                        int fit, int minEmPx, int boxHeightPx, int align, uint32_t fill,
                        uint32_t outline, int* size);
void pp_canvas_text_forget(int id);
}

namespace pp {
namespace {

// How far a kept picture's size may be from the asked one's to stand in for it.
constexpr float kNearBelow = 0.7f, kNearAbove = 1.1f;

uint32_t Packed(Color32 c) {
  return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
}

int AlignIndex(HAlign a) {
  return a == HAlign::Left ? 0 : a == HAlign::Right ? 2 : 1;
}

}  // namespace

size_t WebTextCache::Hash::operator()(const WebTextKey& k) const {
  return HashLook(k, std::hash<std::string>{}(k.text));
}

WebTextCache::~WebTextCache() {
  for (const auto& [key, image] : images_)
    if (image.id) pp_canvas_text_forget(image.id);
}

WebTextKey WebTextCache::Shape(const WebTextKey& key) {
  WebTextKey shape = key;
  shape.emPx = shape.outlinePx = shape.wrapPx = shape.minEmPx = shape.boxHeightPx = 0;
  return shape;
}

const WebTextImage* WebTextCache::Get(const WebTextKey& key, uint64_t frame) {
  if (key.text.empty() || key.emPx <= 0) return nullptr;
  auto it = images_.find(key);
  if (it == images_.end()) {
    ++renders_;
    WebTextImage image;
    int size[3] = {};
    const int id = nextId_++;
    if (pp_canvas_text_make(id, key.text.c_str(), key.emPx, key.bold, key.wrapPx, key.outlinePx,
                            key.fit, key.minEmPx, key.boxHeightPx, AlignIndex(key.align),
                            Packed(key.fill), Packed(key.outline), size)) {
      image = {id, size[0], size[1], size[2], 0};
      lastByShape_.insert_or_assign(Shape(key), key);
    } else {
      Log("render: the page cannot draw the text '" + key.text + "'");
    }
    it = images_.emplace(key, image).first;
  }
  it->second.lastUsed = frame;
  return it->second.id ? &it->second : nullptr;
}

const WebTextImage* WebTextCache::Keep(const WebTextKey& key, uint64_t frame) {
  const WebTextImage* image = Get(key, frame);
  if (image) {
    images_.at(key).kept = true;
    keptByShape_.insert_or_assign(Shape(key), key);
  }
  return image;
}

const WebTextImage* WebTextCache::Near(const WebTextKey& key, uint64_t frame, bool any,
                                       float* stretch) {
  if (key.text.empty() || key.emPx <= 0) return nullptr;
  const WebTextKey shape = Shape(key);
  // Shrunk a little a picture is as sharp; grown, only slightly before it blurs. A text waiting
  // for its own picture takes what there is.
  const auto pick = [&](const auto& byShape, float below, float above) -> WebTextImage* {
    auto by = byShape.find(shape);
    if (by == byShape.end()) return nullptr;
    auto near = images_.find(by->second);
    const float ratio = static_cast<float>(key.emPx) / static_cast<float>(by->second.emPx);
    if (near == images_.end() || !near->second.id || ratio < below || ratio > above) return nullptr;
    *stretch = ratio;
    return &near->second;
  };
  WebTextImage* image = pick(keptByShape_, kNearBelow, kNearAbove);
  if (!image && any) image = pick(lastByShape_, 0.5f, 2.0f);
  if (image) image->lastUsed = frame;
  return image;
}

void WebTextCache::ReleaseKept() {
  for (auto& [key, image] : images_) image.kept = false;
  keptByShape_.clear();
}

void WebTextCache::Evict(uint64_t frame, uint64_t maxIdleFrames) {
  std::erase_if(images_, [&](const auto& item) {
    if (item.second.kept || frame - item.second.lastUsed <= maxIdleFrames) return false;
    if (item.second.id) pp_canvas_text_forget(item.second.id);
    if (auto last = lastByShape_.find(Shape(item.first));
        last != lastByShape_.end() && last->second == item.first)
      lastByShape_.erase(last);
    return true;
  });
}

}  // namespace pp
