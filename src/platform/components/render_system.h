#pragma once
// Draws the active scene through a renderer each frame (none when headless), and on request
// into any renderer (screenshots).
#include <functional>
#include <memory>

#include "platform/components/drawable.h"
#include "platform/core/engine_system.h"
#include "platform/render/renderer.h"

namespace pp {

class World;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(World& world, IRenderer* renderer = nullptr)
      : world_(world), renderer_(renderer) {}

  // Makes a renderer that draws into memory, for pictures of the screen when there is no
  // window; the app hands in its backend's.
  using OffscreenFactory = std::function<std::unique_ptr<IRenderer>(int width, int height)>;

  void SetRenderer(IRenderer* r) { renderer_ = r; }
  IRenderer* renderer() const { return renderer_; }
  void SetOffscreenFactory(OffscreenFactory f) { offscreen_ = std::move(f); }
  // nullptr when no factory was handed in or it fails.
  std::unique_ptr<IRenderer> MakeOffscreen(int width, int height) const {
    return offscreen_ ? offscreen_(width, height) : nullptr;
  }
  void Render() override;
  // Draws the current scene into `target` as one frame.
  void DrawFrame(IRenderer& target);
  // The camera view of the main camera (with its shake), or the default view.
  CameraView CurrentView() const;
  static RenderSystem* Current();

 private:
  World& world_;
  IRenderer* renderer_;
  OffscreenFactory offscreen_;
  DrawList list_;
};

}  // namespace pp
