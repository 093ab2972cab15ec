-- PostScore for a random seeded device, moving it to a nearby level (a replacement that also
-- moves the score counts).
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "report"
local count = tonumber(os.getenv("PP_BENCH_COUNT") or "1000000")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
function request()
  local body = string.format(
    "idDevice=dev%07d&name=Bench%%20Player&score=%d&weapon=%d&indexAvatar=%d",
    math.random(0, count - 1), math.random(1, 60), math.random(0, 11), math.random(0, 8))
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/PostScore.php", nil, body)
end
