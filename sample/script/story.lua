-- The Lantern Road. Each label is a chapter, and the variables "through_wood" and "shared_bun" keep the two choices.

_include("stage")

local labels = script("story")
local mira = character("mira", "Mira", "ミラ")
local pip = character("pip", "Pip", "ピップ")
local wisp = figure("s_wisp")

-- What drifts over the pictures: the particles' kind, speed, size, density and image ("" for the kind's own). Leaves
-- fall through most of the story; fireflies drift in the wood, a cold drizzle falls on the hill, and the beacon sends
-- up sparks, or a rain of green light as the fireflies pour into its lamp.
local leaves = {0, 0.6, 3, 2, "leaf"}
local fireflies = {1, 0.4, 1, 3, "firefly"}
local drizzle = {3, 1.5, 2, 2, ""}
local sparks = {2, 0.8, 1.5, 1.5, ""}
local pouring_light = {4, 1.2, 2, 1, ""}
local drifting

-- Each chapter begins its own, unless it is going already, since a saved game goes on from the start of its chapter.
-- They begin falling straight down, whatever wind turned the ones before.
local function drift(particles)
    if particles ~= drifting or not _SceneIsActive() then
        _SceneRelease()
        _SceneSetCamera(0, 0, 0, 0)
        _SceneSetInfo(unpack(particles))
        _SceneExec(true)
        drifting = particles
    end
end

local function begin(english, japanese, particles)
    chapter(english, japanese)
    drift(particles or leaves)
end

function labels.top()
    begin("Harvest Eve", "収穫祭の前の夜")
    play_music(music.harvest_eve)
    show("village")
    tell("On the eve of the harvest festival, every lantern in Alder Bay was lit. Every lantern but one.",
         "{収穫祭/しゅうかくさい}の前の夜。ハンノキの入り江では、村じゅうの灯りがともっていました。――ただひとつをのぞいて。")
    mira.enter(left, worried)
    mira.say(worried, "The beacon on the hill has gone out! And the boats are still on the lake...",
             "丘の{灯台/とうだい}が消えてる！　まだ湖に舟が出ているのに……。")
    tell("Mira had been the lamplighter's apprentice for exactly nine days. The lamplighter was in bed with a cold.",
         "ミラが灯り番の見習いになって、今日でちょうど九日目。親方はかぜをひいて寝こんでいます。")
    play_sound("chime")
    pip.enter(right, glad)
    pip.say(glad, "Good evening! Is that a chestnut bun I smell in your pocket?",
            "こんばんは！　そのポケット、{栗/くり}パンのにおいがするね？")
    mira.say(calm, "A talking fox. A talking, floating fox.", "キツネがしゃべった。しかも、浮いてる。")
    pip.say(calm, "A lantern fox, if you please. I'm Pip. I know every path to the top of that hill.",
            "ともしびギツネと呼んでほしいな。ぼくはピップ。あの丘へ行く道なら、ぜんぶ知ってるよ。")
    mira.say(glad, "Then show me, Pip! I'll carry the flame up in my lantern.",
             "じゃあ案内して、ピップ！　火はこのちょうちんで運ぶから。")
    pip.say(calm, "The wood is dark, and the river is wet. Which do you mind less?",
            "森は暗いし、川はぬれるよ。どっちがまし？")
    local way = choose {
        {"Go through the beech wood", "ブナの森をぬける"},
        {"Cross the stepping stones", "川の飛び石をわたる"},
    }
    SetVar("through_wood", way == 1 and 1 or 0)
    jump(way == 1 and "wood" or "river")
end

function labels.wood()
    begin("The Beech Wood", "ブナの森", fireflies)
    play_music(music.harvest_eve)
    show("wood", "sweep")
    tell("Under the beeches it was not dark at all. Small green lights drifted between the trunks.",
         "ブナの森は、ちっとも暗くありませんでした。小さな緑の光が、木々のあいだをただよっています。")
    mira.enter(left, calm)
    pip.enter(right, calm)
    mira.say(calm, "Fireflies? So late in the year?", "ホタル？　もう秋なのに？")
    pip.say(worried, "They overslept and missed the summer. Now they're cold, poor things.",
            "寝ぼうして、夏に間に合わなかったんだ。かわいそうに、こごえてるよ。")
    mira.say(glad, "Come and warm yourselves at my lantern, then. There's room for everyone.",
             "それなら、わたしのちょうちんであたたまって。みんな、おいで。")
    tell("They came by tens, and then by hundreds. Mira stood very still until the last one was warm.",
         "十ぴき、百ぴきと集まってきます。最後の一ぴきがあたたまるまで、ミラはじっと立っていました。")
    pip.say(calm, "Fireflies never forget a kindness. They forget everything else, but not that.",
            "ホタルは親切を忘れないよ。ほかのことは、ぜんぶ忘れるけどね。")
    jump("hill")
end

function labels.river()
    begin("The Stepping Stones", "川の飛び石")
    play_music(music.harvest_eve)
    show("river", "sweep")
    tell("The moon had reached the river first, and lay in pieces on the water.",
         "川には月がひと足先に着いていて、{水面/みなも}できらきらと揺れていました。")
    mira.enter(left, calm)
    pip.enter(right, calm)
    mira.say(calm, "Four... five... six stones. That wasn't so ba-", "四つ……五つ……六つ。なあんだ、かんた――")
    tell("Splash.", "ぽちゃん。")
    pip.say(glad, "You kept the lantern dry! Only the lantern, but still.",
            "ちょうちんは無事だよ！　ちょうちんだけは、ね。")
    mira.say(worried, "There's something sharp in my boot. Oh! It's a piece of flint.",
             "長ぐつに何か入ってる。あれ？　これ、{火打/ひう}ち石だ。")
    pip.say(calm, "Keep it. The river doesn't give presents to just anyone.",
            "持っていきなよ。川がおくりものをくれるなんて、めったにないんだから。")
    jump("hill")
end

local function offer_the_bun()
    tell("Something growled in the dark. It was Pip's stomach.",
         "暗やみで、何かがうなりました。ピップのおなかです。")
    pip.say(worried, "Don't mind me. I only go a little dim when I'm hungry.",
            "気にしないで。おなかがすくと、ちょっと光が弱くなるだけだから。")
    local shares = choose {
        {"Share the chestnut bun", "栗パンを半分こする"},
        {"Save it until the work is done", "仕事が終わるまでとっておく"},
    } == 1
    SetVar("shared_bun", shares and 1 or 0)
    if shares then
        pip.say(glad, "The bigger half! Look, I'm glowing right to the tip of my tail.",
                "大きいほうをくれるの！　見て、しっぽの先までぽかぽかだ。")
        tell("By the light of one happy fox, they climbed all ninety steps of the tower.",
             "ごきげんなキツネの光をたよりに、ふたりは九十段の階段をのぼりました。")
    else
        mira.say(calm, "Boats first, buns after. Hold on to my scarf.",
                 "舟が先、パンはあと。マフラーにつかまってて。")
        tell("They felt their way up all ninety steps of the tower, counting aloud.",
             "ふたりは声に出して数えながら、九十段の階段を手さぐりでのぼりました。")
    end
end

-- Pip stays above ground, and hands Mira the bell that brings Pip to her side on a cellar floor she comes back to;
-- once a game. It is handed over before the hill's chapter begins, so that its save point knows it given: a game saved
-- in the chapter comes back with the one bell, though the chapter, Pip's words with it, starts over.
local fox_bell = 0x05000001

local function hand_over_the_bell()
    if GetVar("bell_given") == 1 then
        return
    end
    SetVar("bell_given", 1)
    _DAT_MakeItem(fox_bell, 1, 0, 16)
    DAT_AddItem()
end

function labels.hill()
    hand_over_the_bell()
    begin("The Dark Beacon", "消えた灯台", drizzle)
    play_music(music.night)
    show("hill", "sweep")
    tell("It was night when they reached the top. Far out on the lake, someone was ringing a boat's bell.",
         "丘の上に着くころには、すっかり夜でした。湖の遠くで、舟の{鐘/かね}が鳴っています。")
    mira.enter(left, calm)
    pip.enter(right, calm)
    pip.say(worried, "The oil jar by the door is empty. No oil, no beacon, however bright the flame.",
            "戸口の油つぼが空っぽだ。油がなくちゃ、どんなに火があっても灯台はともらないよ。")
    mira.say(calm, "The lamplighter keeps the rest of the oil in the cellars, under the tower.",
             "残りの油は、親方が塔の下の地下室にしまってるの。")
    pip.say(worried,
            "Foxes and cellars don't mix. Take my bell: on a cellar floor you come back to, I'll be at your heels.",
            "キツネと地下室は相性が悪いんだ。でも、ぼくの鈴を持っていって。もどってきたフロアでは、すぐそばにいるから。")
    tell("Mira tied the little brass bell to her lantern.", "ミラは小さな真鍮の鈴を、ちょうちんに結びつけました。")
    -- The lamplighter's workshop stands at the top of the cellar steps.
    if _DAT_Camp ~= nil then
        tell("At the top of the cellar steps was the lamplighter's workshop. Mira looked through her things first.",
             "地下室への階段の上は、親方の工房です。ミラはまず、持ち物をたしかめました。")
        call("camp")
    end
    jump("cellars")
end

function labels.cellars()
    begin("The Lighthouse Cellars", "灯台の地下室")
    play_music(music.night)
    show("cellars", "sweep")
    -- A program without the battle has no way into the cellars, and the story goes on past them.
    local has_battle = _BTL_Initialize ~= nil
    -- A game saved on a floor goes straight back to it.
    if not (has_battle and BTL_HasRestore()) then
        tell("Under the lighthouse, three cellars went down into the rock. Something down there squeaked.",
             "灯台の下には、岩をほった地下室が三つ続いています。下のほうで、何かがキイと鳴きました。")
        mira.enter(left, calm)
        wisp.enter(beside_left, "drift")
        tell("A little lamp wisp drifted out of a crack in the wall and settled by Mira's shoulder.",
             "壁のすきまから小さなランプの精がただよい出て、ミラの肩のそばにとまりました。")
        mira.say(worried, "You're as pale as frost, little one. Come and warm yourself at my lantern.",
                 "{霜/しも}みたいに青白いね。わたしのちょうちんで、あたたまっていって。")
        wisp.look("warm")
        wisp.move("flare")
        tell("The wisp glowed as golden as a candle flame, and bobbed twice, as if to say that it was coming too.",
             "ランプの精はろうそくの火のような金色にかがやいて、いっしょに行くよ、と言うように二回はねました。")
    end
    if has_battle then
        clear_stage()
        -- No leaves fall under the tower; the next chapter brings them back.
        _SceneRelease()
        call("cellars")
    end
    if GetVar("cellars_done") == 1 then
        jump("workshop")
    end
    tell("On the top step stood a little jar of lamp oil. Mira decided that it would do, and climbed back up.",
         "いちばん上の段に、灯油の小びんがひとつ。これで足りることにして、ミラは上へもどりました。")
    jump("tower")
end

-- What the lamplighter leaves on the bench for whoever brings the oil up, once a game.
local wages = 12000
local money = 3
-- What the boatman leaves at the post box for the lamplighter's apprentice, once a game: a pot of tide salve.
local parcel = 0x02000003

-- What the wisp brings back from the cellars the first time, to share out among its gifts at its nook.
local wisp_id = 40
local first_youkon = 20

-- They are left and brought up before the workshop's chapter begins, so that its save point knows it: a game saved in
-- the workshop comes back with the purse, the parcel and the wisp's youkon as they were, and nothing comes twice.
local function leave_wages_and_parcel()
    if GetVar("wages_paid") ~= 1 then
        SetVar("wages_paid", 1)
        DAT_SetSigned(money, DAT_GetSigned(money) + wages)
        _DAT_MakeItem(parcel, 1, 0, 16)
        DAT_AddDelivery()
    end
    if GetVar("wisp_youkon") ~= 1 and BTL_IsValetExist ~= nil and BTL_IsValetExist(wisp_id) then
        SetVar("wisp_youkon", 1)
        BTL_AddYoukon(first_youkon)
    end
end

-- The workshop's counter sells from this list of the shop table.
local workshop_goods = 1
-- The words heard in the cellars buy from this list of the exchange table.
local word_goods = 1
-- The shelves of the workshop's chest.
local shelves = 10
local errands = {
    {"Buy and sell at the counter", "カウンターで買い物をする"},
    {"Sharpen a tool at the bench", "作業台で道具をきたえる"},
    {"Put things in the chest", "物入れに預ける"},
    {"Open the post box", "郵便箱をあける"},
    {"Look through my things", "持ち物を見る"},
    {"Trade the cellar words", "地下室のことばを交換する"},
    {"Climb the tower", "塔をのぼる"},
}

-- The exchange pays in the words that Mira has heard in the cellars: they go over to its purse while it is open,
-- and what is left of them comes back when it has been left. Answers false, as the screen has closed by then.
local function trade_words()
    SetVar("TMP_KOTODAMA", cellar_words())
    if _DAT_Camp(6, {word_goods}) then
        yield()
    end
    set_cellar_words(GetVar("TMP_KOTODAMA"))
    return false
end

function labels.workshop()
    leave_wages_and_parcel()
    begin("Back in the Workshop", "工房にもどって")
    play_music(music.night)
    show("cellars")
    tell("With the old crab's barrel of lamp oil, Mira climbed back up into the lamplighter's workshop.",
         "大シオガニの守っていた灯油の樽をかかえて、ミラは親方の工房へのぼっていきました。")
    tell("On the bench lay a purse of coppers and a note: \"For oil and wicks, and for whoever goes down there.\"",
         "作業台には、銅貨の入った{袋/ふくろ}と書き置き。「油と{芯/しん}の代金に。下りていった者へ」")
    if DAT_GetStorageLimit() < shelves then
        DAT_SetStorageLimit(shelves)
    end
    mira.enter(left, calm)
    pip.enter(right, calm)
    pip.say(calm, "The counter, the bench and the chest are yours tonight. Only don't keep the boats waiting.",
            "カウンターも作業台も物入れも、今夜は使いほうだい。でも、舟を待たせちゃだめだよ。")
    pip.say(glad, "And the boatman left something in the post box for you.", "それから、舟の人が郵便箱に何か置いていったよ。")
    -- The other screens run alone: the story goes on once each has been left.
    local screens = {
        function() return _DAT_Camp(2, {workshop_goods}) end,
        function() return _DAT_Camp(3) end,
        function() return _DAT_Camp(4) end,
        function() return _DAT_Camp(5) end,
        [6] = trade_words,
    }
    while true do
        local errand = choose(errands)
        if errand == #errands then
            break
        end
        if screens[errand] then
            if screens[errand]() then
                yield()
            end
        else
            call("camp")
        end
    end
    jump("tower")
end

function labels.tower()
    begin("The Ninety Steps", "九十段の階段", drizzle)
    play_music(music.night)
    show("hill")
    mira.enter(left, calm)
    pip.enter(right, calm)
    offer_the_bun()
    -- The wind through the window drives the drizzle aslant.
    _SceneSetCamera(1, 0, 0, 25)
    tell("At the very last step, the wind leaned in through the window and blew Mira's lantern out.",
         "最後の一段で、窓から風が吹きこんで、ちょうちんの火を消してしまいました。")
    mira.say(worried, "No! All this way, and nothing to light it with...", "そんな！　ここまで来たのに、火がないなんて……。")
    if GetVar("through_wood") == 1 then
        pip.say(glad, "Mira, look behind you. I told you they never forget.",
                "ミラ、うしろを見て。言ったでしょ、ホタルは忘れないって。")
    else
        pip.say(calm, "Nothing? What was it that you found in your boot?", "ほんとに？　長ぐつに入ってたのは、何だっけ？")
        mira.say(glad, "The flint!", "火打ち石！")
    end
    jump("homecoming")
end

function labels.homecoming()
    begin("Homecoming", "おかえりなさい", GetVar("through_wood") == 1 and pouring_light or sparks)
    play_music(music.lantern_road)
    play_sound("kindle")
    if GetVar("through_wood") == 1 then
        show("fireflies", "bloom", 2)
        tell("A thousand fireflies poured into the lamp, and the beacon shone as green as spring.",
             "千びきのホタルがランプに流れこみ、灯台は春のような緑色にかがやきました。")
    else
        show("beacon", "bloom", 2)
        tell("One spark, two sparks, three. The wick caught, and a golden road rolled out across the water.",
             "カチ、カチ、カチッ。{芯/しん}に火がつき、金色の道が湖の上にのびていきました。")
    end
    tell("One by one, the boats turned for home.", "舟は一そう、また一そうと、村へ帰ってきます。")
    show("festival", nil, 1.5)
    drift(leaves)
    mira.enter(left, glad)
    pip.enter(right, calm)
    mira.say(glad, "Everyone's back, and just in time for the dancing. Thank you, Pip.",
             "みんな帰ってきた。おどりにも間に合ったね。ありがとう、ピップ。")
    if GetVar("shared_bun") == 1 then
        pip.say(glad, "Whoever shares a bun with a lantern fox has him for good. Where do I sleep?",
                "ともしびギツネとパンを分けた人は、ずっと友だちなんだ。で、ぼくの寝床はどこ？")
        tell("And that is why Alder Bay has two lamplighters' apprentices, and one of them has a tail.",
             "こうして入り江の灯り番見習いは、ふたりになりました。ひとりには、しっぽがあります。")
    else
        mira.say(calm, "Here, the whole bun. You've earned it.", "はい、栗パン。まるごとどうぞ。")
        pip.say(glad, "Worth the wait! I'll be back next harvest. Bring two.",
                "待ったかいがあった！　来年の収穫祭にまた来るよ。次はふたつ持ってきてね。")
        tell("And every autumn since, there have been two buns on the steps of the beacon.",
             "それからというもの、秋になると灯台の階段には、栗パンがふたつ置かれるのです。")
    end
    show("", nil, 1.5)
    if _BeginStaffroll("staff", true) then
        yield()
    end
    _FromStartScript()
    yield()
end
