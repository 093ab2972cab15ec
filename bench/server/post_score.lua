-- PostScore for a random seeded device at a nearby level, with the device's token: a replacement
-- that moves its counts and checks (or, the first time, stores) the token's digest.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
function request()
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/PostScore.php", nil, post_body(random_index()))
end
