/*
 * Taps the waiting knife at a steady, slightly uneven pace without looking at the targets. An open
 * box takes the frame first; otherwise nextTapAt_ sets the pace, a negative value meaning that no
 * tap is scheduled.
 */
#include "autoplay/novice_player.h"

#include "autoplay/tap_injector.h"
#include "platform/core/class_builder.h"
#include "platform/core/world.h"
#include "platform/time/random.h"
#include "platform/time/time.h"

namespace pp {

PP_DEFINE_COMPONENT(NovicePlayer)

void NovicePlayer::Describe(ClassBuilder<NovicePlayer>& c) {
  c.Field("boxButtons", &NovicePlayer::boxButtons);
  c.Field("videoWaitFrames", &NovicePlayer::videoWaitFrames);
  c.Field("retryFrames", &NovicePlayer::retryFrames);
  c.Field("tapInterval", &NovicePlayer::tapInterval);
  c.Field("tapJitter", &NovicePlayer::tapJitter);
  c.Field("taps", &NovicePlayer::taps);
  c.Field("presses", &NovicePlayer::presses);
}

void NovicePlayer::Awake() {
  TapInjector::Of(*world());
}

void NovicePlayer::Update() {
  ++frame_;
  GameObject* knife = WaitingKnife(*world());
  if (boxes_.Handle(*world(), knife, {boxButtons, videoWaitFrames, retryFrames}, frame_,
                    lastTapFrame_, taps, presses)) {
    // After the box closes, a fresh interval is scheduled before the next throw.
    nextTapAt_ = -1;
    return;
  }
  if (!knife) return;
  const double now = Time::timeAsDouble();
  if (!LevelInPlay()) {
    // The tap that starts a level, then the steady pace from there.
    if (frame_ - lastTapFrame_ < retryFrames) return;
    nextTapAt_ = -1;
  } else if (nextTapAt_ < 0) {
    // The first frame in play only schedules: an interval of 1 s with a jitter of 0.2 puts the tap
    // 0.8 to 1.2 s ahead.
    nextTapAt_ = now + tapInterval + Random::Range(-tapJitter, tapJitter);
    return;
  } else if (now < nextTapAt_) {
    return;
  } else {
    // Counted from now, not from the time that was due, so a late frame causes no burst of taps.
    nextTapAt_ = now + tapInterval + Random::Range(-tapJitter, tapJitter);
  }
  TapInjector::Of(*world()).QueueTap(knife->transform().position().xy());
  lastTapFrame_ = frame_;
  ++taps;
}

}  // namespace pp
