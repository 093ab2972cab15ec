#pragma once
// Names of the saved keys, the complete list the game reads and writes.
#include <string>

namespace pp::SavedKeys {

inline constexpr const char* kLevCount = "LevCount";        // level in play, from 1
inline constexpr const char* kFirst = "first";              // 1 once the game has started once
inline constexpr const char* kIndexAvatar = "IndexAvatar";  // built-in avatar, from 1
inline constexpr const char* kUseMyImage = "UseMyImage";    // 1: the gallery picture is the avatar
inline constexpr const char* kYourName = "yourName";        // player name, "NoName" when absent
inline constexpr const char* kCoins = "Coins";              // coin balance
inline constexpr const char* kKnifeSel = "KnifeSel";        // number of the selected knife
inline constexpr const char* kHintDone = "HintDone";        // 1 once the first-run hint is done
inline constexpr const char* kNameAsked = "NameAsked";      // 1 once the name prompt has answered
// 1 from a transfer-code claim until the claimed entry has been read back and taken over
inline constexpr const char* kTransferUnread = "TransferUnread";

inline constexpr const char* kDefaultName = "NoName";

// Ownership key of knife `knife`: "KnifeSel" followed by the number, no separator.
inline std::string KnifeOwned(int knife) {
  return kKnifeSel + std::to_string(knife);
}

}  // namespace pp::SavedKeys
