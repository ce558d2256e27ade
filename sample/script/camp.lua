-- The lamplighter's workshop: between the cellars and the climb, Mira may look through her things at the camp. The
-- story calls "top", which comes back once the camp has closed.

local labels = script("camp")

-- "Result" until the camp writes its own.
local still_open = -1
local hub = 1
-- The camp closes itself for these; the story goes on once the screen has been left.
local to_save = 1
local to_load = 2

function labels.top()
    SetVar("Result", still_open)
    if not _DAT_Camp(hub) then
        return
    end
    repeat
        yield()
    until GetVar("Result") ~= still_open
    -- The camp is gone by the next frame.
    yield()
    local result = GetVar("Result")
    if result == to_save then
        _SaveMenu(false)
    elseif result == to_load then
        _LoadMenu()
    end
    yield()
end
