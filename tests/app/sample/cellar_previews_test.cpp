// What the pack's screens show on the cellars' first floor through the battle's game-state interface: the floor marks
// of Mira's flare, asked directly and as the floor's skill list shows it, and a loaf that Mira puts down.
// FOLGRIN_SHOTS keeps a picture of each.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/io.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/system.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID lantern_flare = 0x10000050;

class CellarPreviews : public cellars_fixture_t {
protected:
    CellarPreviews() : cellars_fixture_t("cellar_previews") {}

    /// Opens the floor's skill list with the keys a player presses and puts its cursor on the flare.
    void point_skill_list_at_flare() {
        press("Escape", 40);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        // Belongings, underfoot, then the skills.
        press("Down", 5);
        press("Down", 5);
        press("Return", 30);
        ASSERT_TRUE(point_at_row<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
            return row.skill_id() == lantern_flare;
        })) << log.take();
        game->frames(20);
    }

    void close_menus() {
        for (int tries = 0; tries < 4 && camp::current_camp(); ++tries) {
            press("Escape", 40);
        }
        ASSERT_FALSE(camp::current_camp());
    }

    /// Whether the floor shows boxes over exactly these cells: somebody holds that overlay.
    [[nodiscard]] static bool boxes_shown(const stratum::cell_list_t& cells) {
        const std::weak_ptr<stratum::box_overlay_t> probe = scene().floor()->overlays().cell_boxes(cells);
        return !probe.expired();
    }

    /// Whether the floor outlines exactly these cells in the colour.
    [[nodiscard]] static bool outlined(const stratum::cell_list_t& cells, gfx::color_t colour) {
        const std::weak_ptr<stratum::line_overlay_t> probe = scene().floor()->overlays().cell_outlines(cells, colour);
        return !probe.expired();
    }
};

// The flare reaches two cells down the line: the preview outlines them and marks the rat that stands there.
TEST_F(CellarPreviews, TheFlaresPreviewMarksTheRatInItsLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    mira()->dir = 4;
    const auto door = battle::make_battle_io();
    const info::skillinf_t* flare = info::skillinf_lookup(lantern_flare);
    ASSERT_NE(flare, nullptr);

    battle::io_t::aim_t aim = door->aim_with(flare, nullptr);
    ASSERT_NE(aim.marks, nullptr);
    EXPECT_TRUE(aim.below) << "the line runs down the screen";
    game->frames(2);
    shot("flare");
    const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    const math::point_t at = target->position();
    EXPECT_EQ(marks[3], scene().floor()->overlays().cell_boxes({at})) << "the rat is marked";
    EXPECT_EQ(marks[2], scene().floor()->overlays().cell_outlines({at}, 0xffffff00)) << "its cell is the one hit";
    const std::weak_ptr<void> shown = marks[3];
    aim = {};
    EXPECT_TRUE(shown.expired()) << "dropping the preview takes its marks away";
}

// The skill list, pointed at the flare, shows the three cells of its line as hit and marks the one rat standing in
// it. With a second rat in the line the flare would strike two groups, and then the list shows the line alone and
// marks neither rat.
TEST_F(CellarPreviews, TheSkillListMarksTheFlaresRatOnlyWhenItsLineHoldsOne) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_above_open_column(3)) << "the floor has a column of three open cells";
    const math::point_t here = mira()->position();
    const math::point_t near{here.x, here.y + 1};
    const math::point_t far{here.x, here.y + 2};
    const stratum::cell_list_t line{near, far, {here.x, here.y + 3}};
    ASSERT_TRUE(add_unit_at(rat, near));
    ASSERT_FALSE(boxes_shown({near}));

    ASSERT_NO_FATAL_FAILURE(point_skill_list_at_flare());
    shot("skill_list_one_rat");
    EXPECT_TRUE(outlined(line, 0xffffff00)) << "the line is hit";
    EXPECT_TRUE(boxes_shown({near})) << "the rat in the line is marked";
    ASSERT_NO_FATAL_FAILURE(close_menus());
    EXPECT_FALSE(boxes_shown({near})) << "the mark goes with the list";

    ASSERT_TRUE(add_unit_at(rat, far));
    ASSERT_NO_FATAL_FAILURE(point_skill_list_at_flare());
    shot("skill_list_two_rats");
    EXPECT_TRUE(outlined(line, 0xffffff00)) << "the line is still hit";
    EXPECT_FALSE(boxes_shown({near, far})) << "two struck groups: neither rat is marked";
    EXPECT_FALSE(boxes_shown({near}));
    EXPECT_FALSE(boxes_shown({far}));
    ASSERT_NO_FATAL_FAILURE(close_menus());
}

// A loaf from the pack lands at Mira's feet or beside her: its actor rises and settles back on the floor.
TEST_F(CellarPreviews, ALoafPutDownIsLiftedAndSetDownByMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    data::item_list_t& pack = data::edit_item_list(data::item_container_t::items);
    data::item_record_t loaf{.id = bread, .info = info::find_unitinf(bread), .stack = 1};
    pack.records.push_back(loaf);
    const std::size_t index = pack.records.size() - 1;
    const auto door = battle::make_battle_io();
    bool failed = true;
    ASSERT_EQ(door->put_down(index, failed), battle::io_t::result_close);
    EXPECT_FALSE(failed);

    const battle::unit::lower_t* laid = nullptr;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        if (item && item->item.id == bread) {
            laid = item;
        }
    }
    ASSERT_NE(laid, nullptr);
    const math::point_t cell = laid->position();
    const math::point_t here = mira()->position();
    EXPECT_LE(std::max(std::abs(cell.x - here.x), std::abs(cell.y - here.y)), 1) << "by Mira";
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {
        game->frames();
        if (const auto actor = stage().stage().find_actor(laid->id()); actor && actor->draw_position()) {
            lowest = std::min(lowest, actor->draw_position()->y);
            highest = std::max(highest, actor->draw_position()->y);
        }
        if (frame == 8) {
            shot("lifted");
        }
    }
    shot("set_down");
    const auto actor = stage().stage().find_actor(laid->id());
    ASSERT_TRUE(actor);
    EXPECT_GT(highest, lowest + 0.5f) << "the loaf was lifted";
    EXPECT_FLOAT_EQ(actor->draw_position()->y, lowest) << "and is back on the floor";
}

} // namespace
} // namespace test
