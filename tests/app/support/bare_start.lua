-- The start script of the bare game, which only waits.

local labels = script("start")

function labels.top()
    jump("restart")
end

function labels.restart()
    while true do
        yield()
    end
end
