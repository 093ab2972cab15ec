#include "ranking/post_score.h"

#include <optional>
#include <utility>

#include "platform/device/device.h"
#include "platform/device/device_token.h"
#include "platform/store/player_prefs.h"
#include "ranking/claimed_entry.h"
#include "ranking/score_requests.h"
#include "ranking/score_rows.h"
#include "state/score_endpoints.h"

namespace pp {

FormFields PostScoreFields() {
  const int avatar =
      PlayerPrefs::GetInt("UseMyImage", 0) == 1 ? 0 : PlayerPrefs::GetInt("IndexAvatar", 1);
  FormFields fields = {
      {"idDevice", Device::deviceUniqueIdentifier()},
      {"name", PlayerPrefs::GetString("yourName", "NoName")},
      {"score", std::to_string(PlayerPrefs::GetInt("LevCount", 1))},
      {"weapon", std::to_string(PlayerPrefs::GetInt("KnifeSel", 0))},
      {"indexAvatar", std::to_string(avatar)},
  };
  DeviceToken::KeepPending();
  if (!DeviceToken::Current().empty()) fields.push_back({"token", DeviceToken::Current()});
  return fields;
}

Routine PostScoreRoutine(std::function<void(bool)> callBack, std::string link,
                         RequestTiming timing) {
  if (ClaimUnread()) {
    // The entry claimed with a transfer code replaces the local name and level before a post
    // may replace it on the server; a post that cannot read it fails as an unreachable one.
    HttpRequestPtr read = SendForm(ScoreEndpoints::Beside(link, "GetMyScore.php"),
                                   MyScoreFields(Device::deviceUniqueIdentifier()));
    const std::string mine = co_await AwaitAnswer(std::move(read), timing);
    if (const std::optional<MyScoreRow> entry = ParseMyScore(mine)) {
      AdoptClaimedEntry(*entry);
    } else if (mine == "null") {
      ForgetClaim();  // no entry here: the claim never arrived
    } else {
      if (callBack) callBack(false);
      co_return;
    }
  }
  const std::string answer = co_await AwaitAnswer(SendForm(link, PostScoreFields()), timing);
  if (callBack) callBack(answer == "Done");
}

}  // namespace pp
