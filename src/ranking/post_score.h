#pragma once
// Posting the player's entry to the score server.
#include <functional>
#include <string>

#include "platform/core/routine.h"
#include "platform/net/form_encoding.h"
#include "ranking/answer_wait.h"

namespace pp {

// The entry as posted, read now from the device and the saved keys, fields in protocol order:
// "idDevice", "name" ("yourName", default "NoName"), "score" ("LevCount", default 1), "weapon"
// ("KnifeSel", default 0), "indexAvatar" (0 when "UseMyImage" is 1, else "IndexAvatar",
// default 1), then "token", the device's secret, when the run has one.
FormFields PostScoreFields();

// Reads the entry when it starts, posts it to `link`, waits by `timing`, then calls
// callBack(true) exactly when the whole answer is "Done" and callBack(false) otherwise: once
// when it runs to its end, never when its owner is disabled or destroyed first. While an entry
// claimed with a transfer code is unread, it is read and taken over first (claimed_entry.h).
Routine PostScoreRoutine(std::function<void(bool)> callBack, std::string link,
                         RequestTiming timing);

}  // namespace pp
