-- Browsing tier D with Next: each request follows the Next link of the last page this thread
-- read (a random page to begin with, and again after the last page).
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
require "common"
local pages = tonumber(os.getenv("PP_BENCH_PAGES") or "1")
local next_path = nil
function request()
  local path = next_path or ("/?tier=D&page=" .. math.random(1, pages))
  next_path = nil
  return wrk.format("GET", path, {}, nil)
end
function response(status, headers, body)
  local link = body:match('<a href="([^"]*)">Next</a>')
  if link then next_path = link:gsub("&amp;", "&") end
end
