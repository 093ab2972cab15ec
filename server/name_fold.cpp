/*
 * Builds the exclusive upper bound of a prefix search range.
 */
#include "server/name_fold.h"

namespace pp {

std::string PrefixEnd(std::string_view prefix) {
  return std::string(prefix) + "\xF4\x8F\xBF\xBF";
}

}  // namespace pp
