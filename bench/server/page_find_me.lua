-- "Find me": the leaderboard page opened on a random seeded player's row.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
function request()
  return wrk.format("GET", "/?me=" .. random_device(), {}, nil)
end
