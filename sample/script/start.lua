-- Where the game begins.

local labels = script("start")

function labels.top()
    print("Welcome to the sample game.")
    jump("restart")
end

-- The program comes here when it starts the scripts anew.
function labels.restart()
    while true do
        yield()
    end
end
