-- Where the game begins.

local labels = script("start")

function labels.top()
    jump("restart")
end

-- The program comes here when it starts the scripts anew, as for "Return to the title".
function labels.restart()
    exec("title")
end
