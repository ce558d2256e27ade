// Pictures of the HUD's first panels over a scene, for a person to look at: with FOLGRIN_SHOTS set they are kept.
#include "content/sources/sources.h"
#include "data/game_data.h"
#include "data/locale/localize_info.h"
#include "data/tables/master.h"
#include "data/tables/presentation.h"
#include "data/tables/skill.h"
#include "interface/hud/caption.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/floor_map.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/manual.h"
#include "interface/hud/message_boxes.h"
#include "interface/support/hud_fixture.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/key_codes.h"
#include "settings/screen.h"
#include "stratum/rogue_map.h"
#include "support/sandbox.h"
#include "ui/widget/solid_box.h"

#include <filesystem>
#include <string>

namespace velmora::Interface {
namespace {

// Written as a language file in the Japanese cases only; the English ones keep the localization
// they start with.
constexpr std::string_view japanese = R"({"1041": {
    "langid": 1041, "caption": "Japanese", "tag": "ja-JP", "codepage": 932, "worddivider": false, "density": 100,
    "font": {"charset": 128, "proportional": ["Noto Sans CJK JP"], "monospace": ["Noto Sans Mono CJK JP"]}}})";

constexpr std::string_view english_texts = R"json({"0": {"1": "Yes", "2": "No", "19": "Battle log: %d lines",
    "315": ["Action", "What it does", "Keyboard", "Pad"], "316": ["Act", "Talk, pick up, confirm", "-", "-"],
    "320": ["Move", "Walk one cell", "Arrow keys", "D-pad"], "321": ["Turn", "Face a direction", "-", "-"],
    "329": ["Manual", "Show this table", "F2", "-"]}})json";
constexpr std::string_view japanese_texts = R"json({"0": {"1": "はい", "2": "いいえ", "19": "戦闘ログ：%d行",
    "315": ["操作", "内容", "キーボード", "パッド"], "316": ["決定", "話す・拾う・決める", "-", "-"],
    "320": ["移動", "1マス歩く", "矢印キー", "十字キー"], "321": ["方向転換", "向きを変える", "-", "-"],
    "329": ["説明", "この表を出す", "F2", "-"]}})json";

/// A 2 x 2 atlas of white shapes: a ring, a diamond-like cross, a dot and a square.
gfx::image_t radar_atlas() {
    // Transparent white rather than transparent black, so that smoothing at the edge of a shape
    // does not mix in a dark rim.
    gfx::image_t image({32, 32}, 0x00ffffff);
    // Each turn adds one step to all four sides of the ring, which is two pixels thick. It spans 1
    // to 14 of a 16-pixel cell, leaving an empty pixel between it and the neighbouring cells.
    for (int i = 1; i < 15; ++i) {
        image.fill({i, 1, i + 1, 3}, 0xffffffff);
        image.fill({i, 13, i + 1, 15}, 0xffffffff);
        image.fill({1, i, 3, i + 1}, 0xffffffff);
        image.fill({13, i, 15, i + 1}, 0xffffffff);
    }
    image.fill({23, 2, 25, 14}, 0xffffffff);
    image.fill({18, 7, 30, 9}, 0xffffffff);
    image.fill({4, 20, 12, 28}, 0xffffffff);
    image.fill({18, 18, 30, 30}, 0xffffffff);
    return image;
}

/// Three rooms and two passages of a 40 x 30 floor, all of it seen.
void lay_out(ROGUE::CRogueMap& floor) {
    floor.width = 40;
    floor.height = 30;
    floor.cells.assign(40 * 30, {});
    // Right and bottom are excluded: the first room covers x 4 to 13 and y 5 to 11, and the
    // passage starting at x 14 joins it without overlap.
    const auto open = [&](math::rect_t area, std::int32_t kind) {
        for (std::int32_t y = area.top; y < area.bottom; ++y) {
            for (std::int32_t x = area.left; x < area.right; ++x) {
                // The row length of 40 must match floor.width; cell (4, 5) is index 5 * 40 + 4 =
                // 204. Cells of kind 3 get room 1 and the others -1.
                floor.cells[static_cast<std::size_t>(y * 40 + x)] = {
                    .kind = kind, .room = kind == 3 ? 1 : -1, .ground = 1};
            }
        }
    };
    open({4, 5, 14, 12}, stratum::cell_kind::room);
    open({14, 8, 24, 9}, stratum::cell_kind::passage);
    open({24, 4, 34, 22}, stratum::cell_kind::room);
    open({8, 12, 9, 24}, stratum::cell_kind::passage);
    open({3, 24, 13, 28}, stratum::cell_kind::room);
    floor.CreateMapTexture(8, true);
    // Unlike the areas above, these corners are included: 39 and 29 are the last column and row.
    floor.MarkSeen(0, 0, 39, 29);
}

struct look_t {
    math::extent_t screen;
    bool japanese;
    // Ends the names of the test and of its pictures, so it must differ between cases and hold
    // only letters, digits and underscores.
    std::string name;
};

class HudLooks : public test::hud_fixture_t, public testing::WithParamInterface<look_t> {
protected:
    HudLooks() : hud_fixture_t(GetParam().screen) {
        if (GetParam().japanese) {
            files.write("lang_test.json", japanese);
            // The reset comes after the file is written and before the settings are applied, so
            // that the new language is picked up.
            reset_localization();
            apply_localization();
        }
        data.put_document(u"btText", GetParam().japanese ? japanese_texts : english_texts);
        write_picture("bmp/battle/radar.png", radar_atlas());
        lay_out(floor);
        // The fixture's own handler is copied because the new one takes its place; calling on_draw
        // from inside would recurse without end. Scenery is drawn first and the guides last, so
        // the HUD lies between them.
        const auto base_draw = on_draw;
        on_draw = [this, base_draw] {
            draw_scenery();
            base_draw();
            draw_operation_guides();
        };
    }
    // The guides are kept outside the fixture, and the first test ends with one still set, which
    // could otherwise show up in the next test.
    ~HudLooks() override { clear_operation_guides(); }

    floor_map_i* floor_map() override { return &drawn_map; }

    ROGUE::CRogueMap floor;
    // Declared after floor because it is built from it, and members are constructed in the order
    // of their declaration.
    rogue_floor_map_t drawn_map{floor};
};

TEST_P(HudLooks, LogsRadarQuestionAndGuide) {
    const bool ja = GetParam().japanese;
    add_subject(1, {2.5F, 0, -7.5F});
    add_subject(2, {-30, 0, 20});
    add_subject(3, {-5, 0, -2.5F});
    add_subject(8, {55, 0, -35});
    add_subject(8, {70, 0, -45});
    add_subject(13, {40, 0, 10});
    cockpit().show_radar(radar_t::corner);
    const std::u16string lines[] = {ja ? u"ミラの攻撃！" : u"Mira attacks!",
                                    ja ? u"スライムに12のダメージ。" : u"The slime takes 12 damage.",
                                    ja ? u"スライムを倒した。" : u"The slime is defeated.",
                                    ja ? u"ミラは薬草を拾った。" : u"Mira picks up a herb."};
    for (std::uint64_t key = 0; const std::u16string& line : lines) {
        cockpit().push_log(++key, line, {});
        frames(10);
    }
    // The picture is taken 60 frames after the first line, half of the 2 s for which a line is
    // held, so all four are still shown.
    frames(20);
    test::save_shot(device().back_buffer().read(), "hud_logs_radar_" + GetParam().name);

    static_cast<void>(make_query_msgbox(
        core(), ja ? u"階段を下りますか？" : u"Go down the stairs?", [](bool) {}, true));
    frames(30);
    test::save_shot(device().back_buffer().read(), "hud_question_" + GetParam().name);
    // Dismisses the question so that it does not cover the guide in the next picture.
    tap_key(VK_ESCAPE);

    set_operation_guide(true, 0.55F, 0);
    cockpit().show_radar(radar_t::full_map);
    frames(5);
    test::save_shot(device().back_buffer().read(), "hud_guide_" + GetParam().name);
    EXPECT_EQ(operation_guides().size(), 1U);
}

/// The sample game's pictures and image fonts of the gauges, built as the content builder builds them.
void install_sample_gauges() {
    std::vector<content::archive_file_t> files;
    for (const char* source : {"data/btImage.table.json", "data/btChCode.table.json", "bmp/battle/hud.svg",
                               "bmp/battle/hud_digits.svg", "bmp/battle/ch001.svg"}) {
        files.push_back(
            {os::to_wide(source, CP_UTF8), test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / source), {}});
    }
    // The built files go into the game folder under their own paths; game data is unloaded
    // afterwards so that its next use reads them.
    for (const content::archive_file_t& built : content::build_sources(files)) {
        test::write_file(test::game_folder() / os::to_utf8(built.path), built.bytes);
    }
    unload_game_data();
}

TEST_P(HudLooks, GaugesWithAFallingHp) {
    const bool ja = GetParam().japanese;
    // The share of HP below which the bar changes colour: 0.3 of 240 is 72, so 182 starts above it
    // and 40 ends below.
    data.put_config({{26, 0.3F}});
    data.put_table(actor_table, {{.id = 1, .number = 1}});
    data.put_table(info::skill_table, {{.id = 4, .dp_cost = 300}});
    data.put_table(info::deviltry_table, {{4, 0, 0, 1}});
    install_sample_gauges();

    add_subject(1, {2.5F, 0, -7.5F});
    add_subject(3, {-5, 0, -2.5F});
    cockpit().show_radar(radar_t::corner);
    cockpit().push_log(1, ja ? u"スライムの攻撃！ミラに142のダメージ。" : u"The slime hits Mira for 142 damage.", {});
    // The numbers agree with the log line above: 182 HP less 142 damage leaves the 40 set further
    // down.
    cockpit().make_drawers(1, 12, {182, 3, 80}, {240, 5, 100}, 3);
    cockpit().change_dp(150, true);
    for (const auto& [unit, actor, level] : {std::tuple{11, 7, 9}, {12, 8, 10}}) {
        cockpit().add_or_update_valet(actor, level, true, 60 + actor, 90);
        std::int32_t bound = actor;
        cockpit().attach_valet(unit, {unit - 11, false}, bound, true);
    }
    cockpit().settle_valets(false, true);
    const auto holder = std::make_shared<int>();
    cockpit().push_caption(make_wide_string(ja ? u"ファイアボルト" : u"Fire Bolt"), {}, holder, 0);
    frames(40);

    pc_drawer_t& pc = *cockpit().pc_drawer();
    if (pc.set_hp(40, 240, false)) {
        pc.refresh();
    }
    // Kept to 8 frames so that the bar is still on its way from 182 to 40; the 200 frames later on
    // let it settle.
    frames(8);
    ASSERT_TRUE(pc.hp().moving()) << "caught on its way down";
    EXPECT_LT(pc.bar().value(), 182);
    test::save_shot(device().back_buffer().read(), "hud_gauges_falling_" + GetParam().name);
    frames(200);
    EXPECT_EQ(pc.bar().value(), 40);
    EXPECT_EQ(pc.bar().color(), 0xfff2be17U) << "40 of 240 is below 0.3";
    test::save_shot(device().back_buffer().read(), "hud_gauges_low_" + GetParam().name);
}

// Four cases run both tests, which makes 20 pictures: three from the first test and two from the
// second in each case.
INSTANTIATE_TEST_SUITE_P(Screens, HudLooks,
                         testing::Values(look_t{{1280, 720}, false, "en_720"}, look_t{{1920, 1080}, false, "en_1080"},
                                         look_t{{1280, 720}, true, "ja_720"}, look_t{{1920, 1080}, true, "ja_1080"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velmora::Interface
