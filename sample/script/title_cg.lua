-- Shows the gallery's pictures. The program enters the label that is named like the entry, or else "normal".

_include("stage")

local labels = script("title_cg")

-- In the order of data/title_names.records.json.
local pictures = {
    {"village", "Harvest eve in Alder Bay.", "ハンノキの入り江、収穫祭の前の夜。"},
    {"wood", "The beech wood, and its late fireflies.", "ブナの森と、寝ぼうしたホタルたち。"},
    {"river", "Six stones, and one wet boot.", "六つの飛び石と、ぬれた長ぐつ。"},
    {"hill", "The dark beacon.", "消えた灯台。"},
    {"fireflies", "A light as green as spring.", "春のような緑の光。"},
    {"beacon", "A golden road across the water.", "湖にのびる金色の道。"},
}

function labels.normal()
    local picture, english, japanese = unpack(pictures[GetVar("Result") + 1])
    show(picture, nil, 0.3)
    tell(english, japanese)
end
