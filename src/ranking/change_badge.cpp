/*
 * Answers the badge animation's call by playing the object's sound and then putting the badge at
 * the shared index on the picture. A missing sound is logged and the badge still changes; a
 * missing picture ends the call after the sound.
 */
#include "ranking/change_badge.h"

#include "platform/components/audio_source.h"
#include "platform/core/class_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/wiring_log.h"
#include "ranking/badge_lookup.h"
#include "state/modules.h"

namespace pp {

PP_DEFINE_COMPONENT(ChangeBadge)

void ChangeBadge::Describe(ClassBuilder<ChangeBadge>& c) {
  c.Field("picture", &ChangeBadge::picture).Required();
  c.Op("ChangeMyBadge", &ChangeBadge::ChangeMyBadge);
}

void ChangeBadge::ChangeMyBadge() {
  if (auto* sound = GetComponent<AudioSource>())
    sound->Play();
  else
    LogMissing(*this, "AudioSource (the badge sound)");
  if (!Required(*this, picture.get(), "picture (the badge picture)")) return;
  picture->SetSprite(BadgeAt(Modules::listLevelBadge, Modules::oldIndexBadge));
}

}  // namespace pp
