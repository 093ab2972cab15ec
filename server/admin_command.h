#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "server/avatar_folder.h"
#include "server/score_store.h"

namespace pp {

// The operator's moderation commands on a stopped or running server's database:
//   find NAME-OR-ID, rename ID NEW-NAME, delete ID, ban ID, unban ID, export ID.
// Results go to `out`; each change is one transaction and is logged. Returns the exit status:
// 0 done, 1 nothing to do or a failure (said on `error`), 2 a wrong command.
int RunAdminCommand(const std::vector<std::string>& arguments, ScoreStore& store,
                    const AvatarFolder& avatars, std::ostream& out, std::ostream& error);

// The usage of the admin commands, for --help.
extern const char* const kAdminUsage;

}  // namespace pp
