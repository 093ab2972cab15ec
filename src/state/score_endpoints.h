#pragma once
// The addresses of the score server: one base address (scheme and host, the "scoreServer"
// setting) followed by the fixed paths of the protocol.
#include <string>
#include <string_view>

namespace pp {

inline constexpr char kScoreServerSetting[] = "scoreServer";
inline constexpr char kDefaultScoreServer[] = "http://127.0.0.1:8088";

struct ScoreEndpoints {
  std::string postScore;      // form post of the player's entry
  std::string getScores;      // form request of a list of entries
  std::string getMyScore;     // form request of the player's own entry and rank
  std::string getAvatar;      // folder of avatar pictures; ends with "/"
  std::string transferCode;   // form post asking a one-time code that moves the entry away
  std::string claimTransfer;  // form post claiming an entry with such a code

  // The address of `file` in the same folder as `link` (an endpoint address of this server).
  static std::string Beside(std::string_view link, std::string_view file);

  // Trailing slashes of `base` are dropped, so "http://host/" and "http://host" agree.
  static ScoreEndpoints FromBase(std::string_view base);
  // From the "scoreServer" setting of the engine services, or the local default.
  static ScoreEndpoints FromSettings();
};

}  // namespace pp
