/*
 * Picks the button to tap while the UI covers the waiting knife's place, and holds the shared
 * tests for a waiting knife and a level in play. Handle first looks for a box, then sits out its
 * two waits, then goes through the operations in order and queues at most one tap. What was tried
 * and when a video was asked for is remembered until a call finds no box up.
 */
#include "autoplay/box_tapper.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "autoplay/tap_injector.h"
#include "platform/components/animator.h"
#include "platform/components/camera.h"
#include "platform/components/rigidbody_2d.h"
#include "platform/components/sprite_renderer.h"
#include "platform/core/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace pp {

BoxTapper::BoxTapper() {
  buttons_.reserve(16);
  tried_.reserve(16);
}

UiSystem* BoxTapper::Ui(World& world) {
  // Looked up again for another world, and also as long as the last lookup found nothing.
  if (&world != uiWorld_ || !ui_) {
    uiWorld_ = &world;
    ui_ = world.GetSystem<UiSystem>();
  }
  return ui_;
}

bool BoxTapper::BoxUp(World& world, GameObject* waitingKnife) {
  if (waitingKnife) knifeAt_ = waitingKnife->transform().position().xy();
  UiSystem* ui = Ui(world);
  return ui && ui->CatchesAt(knifeAt_);
}

bool BoxTapper::Handle(World& world, GameObject* waitingKnife, const BoxRules& rules, int frame,
                       int& lastTapFrame, int& taps, int& presses) {
  if (!BoxUp(world, waitingKnife)) {
    // With the box gone its history goes too, so the next box may use the same buttons and starts
    // with no video wait.
    videoAskedFrame_ = -1;
    tried_.clear();
    return false;
  }
  // True without a tap still tells the caller that a box is up and a throw must wait.
  if (frame - lastTapFrame < rules.retryFrames) return true;
  // A revive video on its way: the failed box closes when it pays.
  if (videoAskedFrame_ >= 0 && frame - videoAskedFrame_ < rules.videoWaitFrames) return true;
  // Looking costs a walk over the scene: once per retry period while nothing can be tapped.
  lastTapFrame = frame;
  UiSystem* ui = Ui(world);
  for (const std::string& operation : rules.boxButtons) {
    const std::string_view name = operation;
    const size_t dot = name.find('.');
    // "ButtonManager.NextLevel" splits into "ButtonManager" and "NextLevel"; an entry without a
    // dot is passed over.
    if (dot == std::string_view::npos) continue;
    ButtonsRunning(world, name.substr(0, dot), name.substr(dot + 1), buttons_);
    for (Button* button : buttons_) {
      // Only what is on top can be tapped, as a person sees it.
      const Vec2 at = button->transform()->position().xy();
      if (!ui || ui->ControlAt(at) != button) continue;
      // WorthPressing must stay the last test: for a video button it starts the video wait, which
      // is right only when the tap really follows.
      if (std::find(tried_.begin(), tried_.end(), Ref<Button>(button)) != tried_.end() ||
          !WorthPressing(operation, *button, frame))
        continue;
      tried_.emplace_back(button);
      TapInjector::Of(world).QueueTap(at);
      ++taps;
      ++presses;
      return true;
    }
  }
  return true;
}

bool BoxTapper::WorthPressing(const std::string& operation, Button& button, int frame) {
  if (operation == "ButtonManager.ContinueBuyCoin") {
    // As a person reads it: the price on the button, the balance in the saved coins.
    const Text* label = nullptr;
    // Each turn assigns `label`, so it ends as the first child's text found, or null when no child
    // has one.
    for (Transform* child : button.transform()->children())
      if ((label = child->gameObject()->GetComponent<Text>())) break;
    // A missing label, or one that does not start with a number, gives 0 and the button is left
    // alone. A price of 250 needs at least 250 coins.
    const int price = label ? std::atoi(label->text.c_str()) : 0;
    return price > 0 && PlayerPrefs::GetInt("Coins", 0) >= price;
  }
  if (operation == "ButtonManager.WatchVideo") videoAskedFrame_ = frame;
  return true;
}

// No body counts as not thrown, while no picture, or one switched off, means the knife is not
// waiting.
bool IsWaitingKnife(const Rigidbody2D* body, const SpriteRenderer* picture) {
  bool thrown = body && body->bodyType == RigidbodyType2D::Dynamic;
  return !thrown && picture && picture->enabled();
}

bool IsWaitingKnife(const GameObject& o) {
  return IsWaitingKnife(o.GetComponent<Rigidbody2D>(), o.GetComponent<SpriteRenderer>());
}

GameObject* WaitingKnife(const World& world) {
  for (auto& o : world.objects()) {
    if (!o->activeInHierarchy() || o->isDestroyed() || !o->CompareTag("Knife")) continue;
    if (IsWaitingKnife(*o)) return o.get();
  }
  return nullptr;
}

// Without a main camera or an animator on it, no level counts as in play.
bool LevelInPlay() {
  Camera* cam = Camera::main();
  auto* animator = cam ? cam->GetComponent<Animator>() : nullptr;
  return animator && animator->GetInteger("Playable") == 1;
}

}  // namespace pp
