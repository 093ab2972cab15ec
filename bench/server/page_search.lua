-- The leaderboard page's search for a random name prefix in mixed case ("pLAYER 4817": the
-- seeded names are "Player N"), which matches a few dozen to a few hundred players.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
local forms = {"player%20", "PLAYER%20", "pLaYeR%20"}
function request()
  local prefix = forms[math.random(1, #forms)] .. tostring(random_index()):sub(1, 4)
  return wrk.format("GET", "/?name=" .. prefix, {}, nil)
end
