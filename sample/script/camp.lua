-- The lamplighter's workshop: before the cellars and after them, Mira may look through her things at the camp. The
-- story calls "top", which comes back once the camp has closed.

local labels = script("camp")

-- "Result" until the camp writes its own.
local still_open = -1
local hub = 1
-- The camp closes itself for these; once the screen has been left, the camp opens again.
local to_save = 1
local to_load = 2
-- The wisp's corner of the workshop, where Mira sees to her companions before setting off; what the wisp brought up
-- from the cellars waits there to be shared out among its gifts.
local nook = 7
local wisp = 40

function labels.top()
    local result
    repeat
        SetVar("Result", still_open)
        if not _DAT_Camp(hub) then
            return
        end
        repeat
            yield()
        until GetVar("Result") ~= still_open
        -- The camp is gone by the next frame.
        yield()
        result = GetVar("Result")
        if result == to_save then
            _SaveMenu(false)
        elseif result == to_load then
            _LoadMenu()
        end
        -- The story waits while a save or load screen is open.
        yield()
    until result ~= to_save and result ~= to_load
    if BTL_IsValetExist ~= nil and BTL_IsValetExist(wisp) then
        labels.nook()
    end
    yield()
end

function labels.nook()
    -- The nook runs alone: the story goes on once it has been left.
    if _DAT_Camp(nook, "nook") then
        yield()
    end
end
