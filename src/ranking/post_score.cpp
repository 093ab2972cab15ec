#include "ranking/post_score.h"

#include <utility>

#include "platform/device/device.h"
#include "platform/device/device_token.h"
#include "platform/store/player_prefs.h"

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
  const std::string answer = co_await AwaitAnswer(SendForm(link, PostScoreFields()), timing);
  if (callBack) callBack(answer == "Done");
}

}  // namespace pp
