-- The lantern road at dusk: a small field to walk the lamplighter over. Esc or a right click goes back to the title.

_include("stage")

local labels = script("effect_test")

function labels.top()
    SetVar("Result", 0)
    if EFFTEST_Create("lantern_road", "walker") and EFFTEST_Begin() then
        play_music(music.lantern_road)
        repeat
            yield()
        until GetVar("Result") == 1
    end
    EFFTEST_Release()
    exec("title")
end
