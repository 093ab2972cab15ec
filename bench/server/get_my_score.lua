-- GetMyScore for a random seeded device.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
function request()
  return wrk.format(nil, "/Harrowmoor/Kestrelpaw/GetMyScore.php", nil,
                    "idDevice=" .. random_device())
end
