/*
 * Registers the parts of a leaderboard row as required fields and reports those that are unset.
 */
#include "ranking/board_row.h"

#include <utility>

#include "platform/core/class_builder.h"
#include "platform/core/wiring_log.h"

namespace pp {

PP_DEFINE_COMPONENT(BoardRow)

void BoardRow::Describe(ClassBuilder<BoardRow>& c) {
  c.Field("background", &BoardRow::background).Required();
  c.Field("picture", &BoardRow::picture).Required();
  c.Field("firstPlace", &BoardRow::firstPlace).Required();
  c.Field("ordinary", &BoardRow::ordinary).Required();
  c.Field("rank", &BoardRow::rank).Required();
  c.Field("playerName", &BoardRow::playerName).Required();
  c.Field("score", &BoardRow::score).Required();
  c.Field("badge", &BoardRow::badge).Required();
  c.Field("weapon", &BoardRow::weapon).Required();
}

void BoardRow::LogMissingParts() const {
  // Pairs whether a reference is set with the name to log. The names match those in Describe, so a
  // logged one can be looked up in the content; a part added to the class needs an entry in both
  // places.
  const std::pair<bool, const char*> parts[] = {{bool(background), "background"},
                                                {bool(picture), "picture"},
                                                {bool(firstPlace), "firstPlace"},
                                                {bool(ordinary), "ordinary"},
                                                {bool(rank), "rank"},
                                                {bool(playerName), "playerName"},
                                                {bool(score), "score"},
                                                {bool(badge), "badge"},
                                                {bool(weapon), "weapon"}};
  // The loop does not stop at the first gap: with rank and badge unset, one call reports both.
  for (const auto& [set, what] : parts)
    if (!set) LogMissing(*this, what);
}

}  // namespace pp
