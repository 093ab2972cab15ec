-- A random page of tier D of the leaderboard page, among PP_BENCH_PAGES pages.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
local pages = tonumber(os.getenv("PP_BENCH_PAGES") or "1")
function request()
  return wrk.format("GET", "/?tier=D&page=" .. math.random(1, pages), {}, nil)
end
