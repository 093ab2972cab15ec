/*
 * Derives all four request addresses from one trimmed base, so changing the setting moves them
 * together.
 */
#include "state/score_endpoints.h"

#include "platform/components/engine_services.h"

namespace pp {

ScoreEndpoints ScoreEndpoints::FromBase(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  const std::string root = std::string(base) + "/Harrowmoor/Kestrelpaw/";
  // The folder keeps its trailing slash, so a file name can be appended directly.
  return {root + "PostScore.php", root + "GetScore.php", root + "GetMyScore.php",
          root + "avatars/"};
}

ScoreEndpoints ScoreEndpoints::FromSettings() {
  return FromBase(EngineServices::Current().Setting(kScoreServerSetting, kDefaultScoreServer));
}

}  // namespace pp
