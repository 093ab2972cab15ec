-- Start-up peer: open a window, draw one frame, quit.
local frames = 0
function love.draw()
  love.graphics.print("hello", 10, 10)
  frames = frames + 1
  if frames >= 1 then love.event.quit(0) end
end
