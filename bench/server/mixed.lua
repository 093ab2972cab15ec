-- The game's mix under load: 40 % PostScore (with tokens), 40 % GetMyScore, 20 % GetScore of a
-- tier, each for a random seeded device.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
local tiers = {"limit=30&minScore=1000", "limit=30&minScore=500&maxScore=1000",
               "limit=30&minScore=100&maxScore=500", "limit=30&minScore=0&maxScore=100"}
function request()
  local pick = math.random(1, 10)
  if pick <= 4 then
    return wrk.format(nil, "/Harrowmoor/Kestrelpaw/PostScore.php", nil, post_body(random_index()))
  elseif pick <= 8 then
    return wrk.format(nil, "/Harrowmoor/Kestrelpaw/GetMyScore.php", nil,
                      "idDevice=" .. random_device())
  end
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/GetScore.php", nil, tiers[math.random(1, 4)])
end
