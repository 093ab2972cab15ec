#include "autoplay/tap_injector.h"

#include <memory>

#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace pp {

TapInjector& TapInjector::Of(World& world) {
  if (TapInjector* existing = world.GetSystem<TapInjector>()) return *existing;
  auto injector = std::make_unique<TapInjector>(world);
  TapInjector& ref = *injector;
  world.AddSystem(std::move(injector));
  return ref;
}

void TapInjector::QueueTap(Vec2 where) {
  pending_ = true;
  where_ = where;
}

void TapInjector::ProcessInput() {
  if (!pending_) return;
  pending_ = false;
  InputFrame frame = Input::frame();
  if (frame.pointerDown) return;  // a real finger already pressed in this frame
  frame.pointerDown = true;
  frame.pointerWorld = where_;
  // The UI has already taken this frame's typing; hand it only the press.
  frame.text.clear();
  frame.backspaces = 0;
  frame.submit = false;
  Input::SetFrame(frame);
  if (UiSystem* ui = world_.GetSystem<UiSystem>()) ui->ProcessInput();
}

}  // namespace pp
