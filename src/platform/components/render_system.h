#pragma once
// Draws the active scene through a renderer each frame (none when headless), and on request
// into any renderer (screenshots).
#include "platform/components/drawable.h"
#include "platform/core/engine_system.h"
#include "platform/render/renderer.h"

namespace pp {

class World;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(World& world, IRenderer* renderer = nullptr)
      : world_(world), renderer_(renderer) {}

  void SetRenderer(IRenderer* r) { renderer_ = r; }
  IRenderer* renderer() const { return renderer_; }
  void Render() override;
  // Draws the current scene into `target` as one frame.
  void DrawFrame(IRenderer& target);
  // The camera view of the main camera (with its shake), or the default view.
  CameraView CurrentView() const;
  static RenderSystem* Current();

 private:
  World& world_;
  IRenderer* renderer_;
  DrawList list_;
};

}  // namespace pp
