-- The lighthouse cellars: a dug-out cellar, a store room and the old crab's cellar, one battle a floor. The story calls
-- "top", which comes back once the old crab has fallen, with the variable "cellars_done" 1. A game saved in the middle
-- of a floor comes back to "top" too, and goes on with that floor. Tib, the lighthouse cat, joins Mira at the foot of
-- the first stairs.

_include("stage")

local labels = script("cellars")

-- The floors follow one another in the floor table, by consecutive ids.
local first_floor = 1001
-- Lets the floor choose a cell, a direction or a count.
local any = -2147483648
local any_direction = -1
local mira, wisp, tib, old_crab = 10, 40, 41, 103
-- The flag that a unit placed by the script takes to be a key enemy.
local key_enemy = 1

-- The battle results that the cellars act on. An exit gives the first; the second is the cellars' own, set when the
-- last enemy of the boss floor has fallen.
local took_the_stairs = 4
local crab_beaten = 5

local pip = character("pip", "Pip", "ピップ")

-- Every creature of the cellars is of one family, and they all know one word: the first of the family's.
local cellar_family = 100
local first_word = 0

-- The floor in play, as the program keeps it in its signed values. A game saved on a floor brings it back with the
-- battle, while the script's own variables come back as they were at the story's last save point, before the cellars.
local floor_in_play = 7

local function current_floor()
    return GetVar("cellar_floor")
end

local function enter_floor(floor)
    SetVar("cellar_floor", floor)
end

-- Mira leads, and the wisp comes along. She is the one who carries the lantern, and puts on what she finds.
local function gather_the_party()
    BTL_EnterPlayer(mira)
    _BTL_SetActivePlayer(mira)
    BTL_AddValet(wisp)
    BTL_SetValetActive(wisp, true)
end

-- Once met, Tib stays with the party, also when the cellars start over.
local function meet_tib()
    if BTL_IsValetExist(tib) then
        return
    end
    -- Between two floors the battle has left the screen: the cellars are shown behind what is told.
    show("cellars")
    tell("At the foot of the steps sat a ginger cat in a red collar. It looked at the wisp, then at Mira, and followed.",
         "階段の下に、赤い首輪の茶トラのネコがすわっていました。ランプの精のウィスプを見て、ミラを見て、ついてきました。")
    BTL_AddValet(tib)
    BTL_SetValetActive(tib, true)
end

-- Among the store room's crates lie a pot whose label has come off, which stays unknown until it is read from the
-- stock list, and a page of that list.
local store_room = first_floor + 1
local unlabelled_pot, stock_list = 0x02000006, 0x02000007

local function leave_in_the_store_room()
    for _, id in ipairs({unlabelled_pot, stock_list}) do
        _DAT_MakeItem(id, 1, 0, 0)
        _BTL_AddSelectItem(any, any)
    end
end

-- False when the battle cannot be made.
local function lay_out_floor()
    if not _BTL_Initialize(false) then
        _BTL_Release()
        return false
    end
    _BTL_LoadStratum(false)
    _BTL_SetPlayer(any, any, any_direction)
    _BTL_AddInitialEnemy(0, any)
    BTL_AddInitialItem()
    _BTL_AddInitialTrap(false, 0)
    BTL_AddInitialStop()
    if current_floor() == store_room then
        leave_in_the_store_room()
    end
    if current_floor() == BTL_FindBossFloorSerial(first_floor) then
        -- The old crab is the floor's key enemy: the rest of the floor's creatures go once it falls.
        _BTL_AddAnyUnit(old_crab, any, any, any_direction, 0, key_enemy, 0, 0)
        _BTL_ReserveWinEvent()
    end
    BTL_Initialized()
    -- What the difficulty shows of every floor from its start: its map, its enemies, its stops or its items.
    BTL_OnInitializedFloor()
    return true
end

-- Plays the floor until it has a result, and gives that result; nil when the battle does not run.
local function play_floor()
    BTL_SetVisible(true)
    if not _BTL_Run() then
        _BTL_Release()
        return nil
    end
    repeat
        yield()
    until BTL_GetLatestResult() ~= 0
    local result = BTL_GetLatestResult()
    _BTL_Release()
    return result
end

local function start_over()
    show("cellars")
    pip.say(worried, "Up we go, and catch our breath. Then down again, and slower this time.",
            "いったん上で息をととのえよう。それから、今度はゆっくり下りよう。")
    _BTL_ResetStatus(false)
    -- The reset sends every companion off; the wisp comes along again, and Tib once met.
    BTL_SetValetActive(wisp, true)
    if BTL_IsValetExist(tib) then
        BTL_SetValetActive(tib, true)
    end
    _BTL_InitFloor(first_floor, 0, 0, false)
    enter_floor(first_floor)
end

function labels.top()
    local resumed = BTL_HasRestore() and BTL_RestoreData()
    if resumed then
        enter_floor(DAT_GetSigned(floor_in_play))
    else
        gather_the_party()
        _BTL_InitFloor(first_floor, 0, 0, false)
        enter_floor(first_floor)
    end
    while true do
        -- A battle that cannot be made or run leaves the cellars as they are.
        if not resumed and not lay_out_floor() then
            return
        end
        resumed = false
        local result = play_floor()
        if result == nil then
            return
        end
        if result == crab_beaten then
            SetVar("cellars_done", 1)
            return
        end
        if result == took_the_stairs and _BTL_NextFloor(false, false, false, false) then
            enter_floor(current_floor() + 1)
            meet_tib()
        else
            start_over()
        end
    end
end

-- The battle runs this once the old crab and all that came with it have fallen.
function labels.win_event()
    BTL_SetLatestResult(crab_beaten)
end

-- A fallen enemy's souls drift to Mira, "BtlArg1" of them, and each becomes a youkon for the companions.
function labels.youkon()
    BTL_AddYoukon(GetVar("BtlArg1"))
end

-- A fallen enemy left the cellars' word behind, and Mira heard it: "BtlArg0" is the word's family, "BtlArg1" its slot.
function labels.kotodama()
    set_cellar_words(cellar_words() + 1)
end

-- The battle asks the stage's rank when a key enemy comes onto a floor; a key enemy of a higher rank is stronger. The
-- cellars are of the first.
function BTL_GetStageRank(stage)
    return 1
end

-- The battle asks which of a family's words the story has opened: the cellars' creatures may leave their first.
function BTL_GetOpenedKotodama(family)
    if family == cellar_family then
        return first_word
    end
    return nil
end
