-- The title and its gallery. The buttons are in data/title_*.title.json, and each calls the label that it names.

_include("stage")

local labels = script("title")
local gallery_slot = 999

local function lay_out(layout)
    BeginAddTitleItem()
    _AddTitleItem(layout, -1, "")
    if layout == "title_main" then
        _AddTitleItem("title_field", -1, "")
    end
    EndAddTitleItem()
end

function labels.top()
    InitTitle()
    LoadTitleScranbleData("title_code")
    LoadTitleNameData("title_names")
    LoadTitleBalloonData("title_balloons")
    LoadTitleFlagData(gallery_slot)
    lay_out("title_main")
    play_music(music.lantern_road)
    _ExecTitle()
    yield()
    if evening_walk then
        evening_walk = false
        exec("effect_test")
    end
    _InitVar(true)
    exec("story")
end

function labels.start()
    CaptureTitle()
    ExitTitle()
end

-- A button's label runs above the title's own. The walk begins from there once the title has gone, so that the walk
-- and whatever follows it have nothing left below them, and their save points work.
function labels.lantern_road()
    evening_walk = true
    ExitTitle()
end

function labels.continue()
    _LoadMenu()
end

function labels.gallery()
    lay_out("title_gallery")
end

function labels.picture()
    _CallVisual(GetVar("Result"), "", "", "")
    yield()
end

function labels.back()
    lay_out("title_main")
end

function labels.settings()
    _OpenConfig()
end

function labels.quit()
    _QuitGame(false)
end
