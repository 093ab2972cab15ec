-- PostScore for a random seeded device at a nearby level: a replacement that moves its counts.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
function request()
  local body = string.format("idDevice=%s&name=Bench%%20Player&score=%d&weapon=%d&indexAvatar=%d",
    random_device(), math.random(1, 60), math.random(0, 11), math.random(0, 8))
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/PostScore.php", nil, body)
end
