-- GetScore of tier D (levels 0 to 99), as the leaderboard screen asks for it.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
wrk.path = "/Harrowmoor/Kestrelpaw/GetScore.php"
wrk.body = "limit=30&minScore=0&maxScore=100"
