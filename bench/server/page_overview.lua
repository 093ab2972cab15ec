-- The leaderboard page as it opens: the first page of every tier.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
function request()
  return wrk.format("GET", "/", {}, nil)
end
