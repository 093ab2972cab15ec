/*
 * Derives the score server's addresses from one base by joining text, without checking that the
 * base is a valid address.
 */
#include "state/score_endpoints.h"

#include "platform/components/engine_services.h"

namespace pp {

ScoreEndpoints ScoreEndpoints::FromBase(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  const std::string root = std::string(base) + "/Harrowmoor/Kestrelpaw/";
  // The values follow the member order of the struct; all are strings, so a swap would still
  // compile.
  return {root + "PostScore.php", root + "GetScore.php",     root + "GetMyScore.php",
          root + "avatars/",      root + "TransferCode.php", root + "ClaimTransfer.php"};
}

std::string ScoreEndpoints::Beside(std::string_view link, std::string_view file) {
  // Without a slash the kept part is empty and the result is just `file`.
  const size_t slash = link.rfind('/');
  return std::string(link.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) +
         std::string(file);
}

ScoreEndpoints ScoreEndpoints::FromSettings() {
  return FromBase(EngineServices::Current().Setting(kScoreServerSetting, kDefaultScoreServer));
}

}  // namespace pp
