-- The words that the sample's scenes are written in, on top of the program's story commands.

_include("language")

music = {lantern_road = 1, harvest_eve = 2, night = 3}
-- Stage positions, and the numbers that a character's pictures end in.
left, right = 9, 10
-- In front of a character at the left, a little to her right.
beside_left = 4
calm, glad, worried = 1, 2, 3

local keep_position = 1
local above_characters = 150
local effect = {start = 0, alpha = 4}

local function queue_fade(alpha, seconds)
    _effect(effect.alpha, alpha, 0, 0, 0, 0, 0, "", seconds, 0)
end

local function start_effects(entry)
    _effect(effect.start, 0, 0, 0, 0, 0, 0, entry, 0, 0)
end

-- The words that Mira has heard in the cellars and not yet traded. The game's state keeps them, as it keeps her money,
-- and not a variable of the script: a save brings the variables back as they were at the chapter's save point, before
-- the cellars or before the workshop's errands, but the game's state as it was when saved.
local heard_words = 100

function cellar_words()
    return DAT_GetSigned(heard_words)
end

function set_cellar_words(count)
    DAT_SetSigned(heard_words, count)
end

function wait(seconds)
    _wait("", seconds, true)
    yield()
end

function play_music(number)
    _playmusic(number, 1, 100)
end

function play_sound(name)
    _playsound(name, "", 100, 0)
end

-- Brings a picture of bmp/visual in over all that is shown, by a rule of bmp/trans or else by a fade. "" is black.
function show(picture, rule, seconds)
    seconds = seconds or 1
    _layer(picture, "NEXT", 255, 0, 0, 0, above_characters, -1, -1)
    if rule then
        _trans("NEXT", rule, 0.3)
    end
    queue_fade(0, 0)
    queue_fade(1, seconds)
    start_effects("NEXT")
    wait(seconds)
    _clear("")
    _layer(picture, "BG", 255, 0, 0, 0, 0, -1, -1)
end

-- Opens a chapter, which must be a label of its own. A loaded game runs on from here, so the pictures and the music
-- are set up after it.
function chapter(english, japanese)
    _save(tr(english, japanese), "", true)
end

-- The line of the script that speaks is the page's number, by which the program remembers what has been read.
local function page(name, text)
    _name(name)
    _text(text)
    _page(debug.getinfo(3, "l").currentline, 0, true)
    yield()
end

function tell(english, japanese)
    page("*", tr(english, japanese))
end

-- A character, with the pictures bmp/stand/s_NAME1 and so on.
function character(picture, english, japanese)
    local function pose(mood, position, seconds)
        _stand("s_" .. picture .. mood, position, seconds, 0)
    end
    return {
        enter = function(position, mood) pose(mood, position, 0.4) end,
        say = function(mood, english_text, japanese_text)
            pose(mood, keep_position, 0.15)
            page(tr(english, japanese), tr(english_text, japanese_text))
        end,
    }
end

-- A layered-2D character, with its setting file in model/NAME. Its motions and expressions are named in that file.
function figure(name)
    return {
        enter = function(position, motion)
            _l2d_stand(name, position, 0.4, 0)
            _l2d_motion(motion, name, 0)
        end,
        move = function(motion) _l2d_motion(motion, name, 0) end,
        look = function(expression) _l2d_express(expression, name) end,
    }
end

-- Takes every character off the stage at once.
function clear_stage()
    _stand("", keep_position, 0, 0)
    _l2d_stand("", keep_position, 0, 0)
end

-- Offers rows of {English, Japanese}, and gives the number of the chosen one, from 1.
function choose(rows)
    local texts = {}
    for index, row in ipairs(rows) do
        texts[index] = tr(unpack(row))
    end
    _select(debug.getinfo(2, "l").currentline, false, 0, unpack(texts, 1, 16))
    yield()
    return GetVar("Result") + 1
end
