/*
 * Plays the badge sound, then puts the badge at Modules::oldIndexBadge on the first child's
 * picture. A missing sound is logged and the badge still changes.
 */
#include "ranking/change_badge.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "platform/ui/image.h"
#include "ranking/badge_lookup.h"
#include "state/modules.h"

namespace pp {

PP_DEFINE_COMPONENT(ChangeBadge)

void ChangeBadge::Describe(ClassBuilder<ChangeBadge>& c) {
  c.Op("ChangeMyBadge", &ChangeBadge::ChangeMyBadge);
}

void ChangeBadge::ChangeMyBadge() {
  if (auto* sound = GetComponent<AudioSource>())
    sound->Play();
  else
    LogMissing(*this, "AudioSource (the badge sound)");
  Transform& t = gameObject()->transform();
  Image* picture =
      t.childCount() > 0 ? t.GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
  if (!picture) return LogMissing(*this, "an Image on child 0 (the badge picture)");
  // An index outside the table yields nullptr, which is passed on as the sprite without a log
  // entry.
  picture->SetSprite(BadgeAt(Modules::listLevelBadge, Modules::oldIndexBadge));
}

}  // namespace pp
