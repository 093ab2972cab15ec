-- GetMyScore for a random seeded device (PP_BENCH_COUNT devices "dev0000000" ...).
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "report"
local count = tonumber(os.getenv("PP_BENCH_COUNT") or "1000000")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
function request()
  local body = string.format("idDevice=dev%07d", math.random(0, count - 1))
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/GetMyScore.php", nil, body)
end
