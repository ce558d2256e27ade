// What the floor shows of a skill that the pack's screens point at, on the proving ground: a blast that bursts around
// the first foe in its line marks every foe in the burst and hits the one of them nearest to Mira, and a breakable
// pebble's throw, pointed at in the shortcut list, looks at its burst a second time and shows all of it.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/io.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "data/tables/skill.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Strikes the cell ahead and bursts over the eight cells around the unit there.
constexpr gameid::SKILL_ID burst_blast = 0x10000B80;
/// A material that breaks where it lands; a preview of its throw looks at the throw's burst once more.
constexpr std::int32_t bane_pebble = 0x05000F63;

class ProvingSystemPreviews : public cellars_fixture_t {
protected:
    ProvingSystemPreviews() : cellars_fixture_t("system_previews", ground_t::proving) {}

    /// A cell of a room with open ground from one cell left of it to one cell right, and from it to two cells below.
    static std::optional<math::point_t> room_cell() {
        const auto& grid = *scene().floor();
        const auto open_block = [&](math::point_t at) {
            for (std::int32_t dy = 0; dy <= 2; ++dy) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    if (grid.cell({at.x + dx, at.y + dy}).ground == 0) {
                        return false;
                    }
                }
            }
            return true;
        };
        for (std::int32_t y = 1; y + 2 < grid.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < grid.width(); ++x) {
                if (open_block({x, y})) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

// Mira faces down; the blast meets the rat right below her. Two rats stand in the burst a row further down: one
// straight below, one diagonally. Both are two steps away, but straight below is nearer by the straight-line
// distance, and that one is the cell hit.
TEST_F(ProvingSystemPreviews, ABurstHitsTheFoeNearestToMiraAndMarksThemAll) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<math::point_t> here = room_cell();
    ASSERT_TRUE(here) << "the floor has a room";
    const math::point_t first{here->x, here->y + 1};
    const math::point_t aslant{here->x + 1, here->y + 2};
    const math::point_t straight{here->x, here->y + 2};
    for (const math::point_t cell : {*here, first, aslant, straight}) {
        clear_cell(cell);
    }
    carry_mira_to(*game, *here, 4);
    // The diagonal rat comes first, so that a tie would go to it.
    for (const math::point_t cell : {first, aslant, straight}) {
        ASSERT_TRUE(add_unit_at(rat, cell)) << cell.x << "," << cell.y;
    }
    const info::skillinf_t* blast = info::skillinf_lookup(burst_blast);
    ASSERT_NE(blast, nullptr);

    const auto door = battle::make_battle_io();
    const battle::io_t::aim_t aim = door->aim_with(blast, nullptr);
    ASSERT_NE(aim.marks, nullptr);
    game->frames(2);
    shot("burst");
    auto& overlays = scene().floor()->overlays();
    const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    EXPECT_EQ(marks[2], overlays.cell_outlines({straight}, 0xffffff00)) << "the rat straight below is hit";
    std::vector<math::point_t> rats{aslant, straight};
    std::ranges::sort(rats, [](math::point_t a, math::point_t b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    EXPECT_EQ(marks[3], overlays.cell_boxes(rats)) << "both rats in the burst are marked";
    EXPECT_TRUE(aim.below);
}

// The throws, laid for this test alone, strike the cell ahead and burst over the nine cells around it, and the pebble
// is thrown at friends as at foes, so that its slot throws it. Mira stands with
// the wall on her left and faces a rat: the burst reaches three wall cells. The first look at the burst leaves the
// walls out; the pebble's second look takes its place whole, so the shortcut list pointed at the pebble shows all
// nine cells.
TEST_F(ProvingSystemPreviews, APebblesThrowShowsItsBurstWholeFromTheShortcutList) {
    lay_proving_table("btSkill", [](std::string& text) {
        for (const char* id : {"0x10000020", "0x10000029", "0x1000002A"}) {
            const std::string from =
                std::string(R"({"id": ")") + id + R"(", "presentation": "0x23ffffff", "range": "0x22000005",)";
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << id;
            text.replace(at, from.size(),
                         std::string(R"({"id": ")") + id +
                             R"(", "presentation": "0x23ffffff", "range": "0x22000001", "selector": "0x22000942",)");
        }
    });
    // Thrown at friends too, the pebble's slot throws it in place of using it.
    lay_proving_table("btUnit", [](std::string& text) {
        const std::string from = R"("sub_kind": "0x21000061", "flags": [193, 0, 0, 0,)";
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "the pebble's row";
        text.replace(at, from.size(), R"("sub_kind": "0x21000061", "flags": [193, 0, 0, 4,)");
    });
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const auto& grid = *scene().floor();
    const auto ground = [&](math::point_t cell) { return grid.cell(cell).ground != 0; };
    std::optional<math::point_t> here;
    for (std::int32_t y = 2; y < grid.height() && !here; ++y) {
        for (std::int32_t x = 1; x + 1 < grid.width() && !here; ++x) {
            bool fits = true;
            for (std::int32_t dy = -2; dy <= 0 && fits; ++dy) {
                fits = !ground({x - 1, y + dy}) && ground({x, y + dy}) && ground({x + 1, y + dy});
            }
            if (fits) {
                here = math::point_t{x, y};
            }
        }
    }
    ASSERT_TRUE(here) << "a room's west edge three cells long";
    const math::point_t ahead{here->x, here->y - 1};
    clear_cell(*here);
    clear_cell(ahead);
    carry_mira_to(*game, *here, 0);
    ASSERT_TRUE(add_unit_at(rat, ahead));
    stratum::cell_list_t burst;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            burst.push_back({ahead.x + dx, ahead.y + dy});
        }
    }
    stratum::cell_list_t open;
    std::ranges::copy_if(burst, std::back_inserter(open), ground);
    ASSERT_EQ(open.size(), 6u);
    auto& overlays = scene().floor()->overlays();
    const auto outlined = [&](const stratum::cell_list_t& cells) {
        const std::weak_ptr<stratum::line_overlay_t> probe = overlays.cell_outlines(cells, 0xffff8000);
        return !probe.expired();
    };

    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    game->lua("_DAT_MakeItem(" + std::to_string(bane_pebble) + ", 1, 0, 16); assert(DAT_AddItem())");
    data::edit_shortcut_table()[0][0] = {bane_pebble, 0};
    game->key("1");
    game->frames(30);
    camp::shortcuts_menu_t::use_t use = camp::shortcuts_menu_t::use_t::unknown;
    ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([&](const auto& row) {
        use = row.use();
        return row.item().id == bane_pebble;
    })) << log.take();
    game->frames(20);
    shot("pebble_burst");
    EXPECT_GE(use, camp::shortcuts_menu_t::use_t::throw_first);
    EXPECT_LE(use, camp::shortcuts_menu_t::use_t::throw_third);
    EXPECT_TRUE(outlined(burst)) << "the burst is shown whole, the wall cells with it";
    EXPECT_FALSE(outlined(open));
    for (int tries = 0; tries < 4 && camp::current_camp(); ++tries) {
        game->key("Escape");
        game->frames(40);
    }
    EXPECT_FALSE(outlined(burst)) << "the outline goes with the list";
}

} // namespace
} // namespace test
