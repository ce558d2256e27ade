// The floor's geometry as a player meets it on the proving ground: where a thing thrown along a line comes down, how
// far a line-checked use reaches along a diagonal past the corner of a passage, a companion that shares Mira's cell,
// the blow round Mira while she reels, and what lies under a player character two cells large.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/scene.h"
#include "battle/system/io.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "core/node/inputter.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A tin charm, made to be thrown.
constexpr std::int32_t tin_charm = 0x05000981;
/// A plain blow along the eight cells of the line ahead, diagonals too, that checks the line to its target.
constexpr std::int32_t line_blow = 0x10000D40;
/// The lamp wisp, who walks with Mira from the first floor on.
constexpr std::int32_t wisp = 40;
/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;
/// Worn, the reeling charm holds passives 26 and 132: now and then Mira's blows go astray, at friend and foe alike.
constexpr std::int32_t reeling_charm = 0x05000A10;
/// A plain blow at every cell round Mira.
constexpr std::int32_t ring_blow = 0x10000D41;
/// A player character two cells wide and two high, in Mira's looks.
constexpr std::int32_t large_player = 305;
constexpr std::int32_t lamp_oil = 0x02000002;

class ProvingGeometry : public cellars_fixture_t {
protected:
    ProvingGeometry() : cellars_fixture_t("proving_geometry", ground_t::proving) {}

    /// Throws the item from the bag through the floor's menu, the first way, and waits for Mira's next turn.
    void throw_and_wait(std::int32_t item) {
        ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(item));
        wait_for_turn();
    }

    /// Where the item lies on the floor, if it does.
    [[nodiscard]] static std::optional<math::point_t> lying(std::int32_t id) {
        std::optional<math::point_t> at;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            at = item && item->item.id == id ? item->position() : at;
        }
        return at;
    }

    /// A diagonal from a passage cell: Mira's cell, her facing, and the cell two steps along it.
    struct diagonal_t {
        math::point_t from;
        std::int32_t dir;
        math::point_t to;
    };

    /// The first diagonal on the floor from a passage cell to a cell where a rat may stand, whose cell between is
    /// open or closed as asked.
    [[nodiscard]] static std::optional<diagonal_t> diagonal_from_passage(bool open_between) {
        const auto rules = battle::unit_scene_of(scene());
        if (!rules) {
            return std::nullopt;
        }
        const battle::logic::floor_grid_t& grid = rules->floor();
        const auto free = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        for (std::int32_t y = 0; y < grid.height(); ++y) {
            for (std::int32_t x = 0; x < grid.width(); ++x) {
                const math::point_t from{x, y};
                if (!battle::logic::cell_passable(grid, from) || !free(from)) {
                    continue;
                }
                for (const std::int32_t dir : {1, 3, 5, 7}) {
                    const math::point_t step = battle::unit::direction_offset(dir);
                    const math::point_t between{x + step.x, y + step.y};
                    const math::point_t to{x + 2 * step.x, y + 2 * step.y};
                    if (grid.is_open(between) == open_between && free(to)) {
                        return diagonal_t{from, dir, to};
                    }
                }
            }
        }
        return std::nullopt;
    }
};

// With nothing in its line, a thing thrown the first way comes down on the first cell ahead of Mira, whatever the
// arrow showed of the throw's reach; with a rat four cells down the line, it flies to the rat and strikes it.
TEST_F(ProvingGeometry, AThrowOverAnEmptyLineComesDownOnTheFirstCellAheadAndAFoeInTheLineDrawsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_above_open_column(5));
    wait_for_turn();
    const math::point_t from = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_and_wait(tin_charm));
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Tin Charm"));
    const auto landed = lying(tin_charm);
    ASSERT_TRUE(landed) << "the charm lies on the floor";
    EXPECT_EQ(*landed, (math::point_t{from.x, from.y + 1}));
    shot("charm_landed");

    clear_cell(*landed);
    carry_mira_to(*game, from, 4);
    const auto target = rat_ahead(4);
    ASSERT_TRUE(target);
    const double full = target->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_and_wait(tin_charm));
    EXPECT_LT(target->hp(), full) << log_text();
    EXPECT_FALSE(lying(tin_charm)) << "a thing that struck leaves the floor";
}

// From a passage cell, a line-checked blow along a diagonal strikes a rat two cells away only when the cell between
// them is open: past the corner where the passage meets a wall it finds nobody.
TEST_F(ProvingGeometry, ALineCheckedBlowReachesDownADiagonalOnlyThroughAnOpenCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open between" : "a wall between");
        const auto diagonal = diagonal_from_passage(open);
        ASSERT_TRUE(diagonal) << "the floor has such a diagonal";
        carry_mira_to(*game, diagonal->from, diagonal->dir);
        const auto target = add_unit_at(rat, diagonal->to);
        ASSERT_TRUE(target);
        battle::logic::resolve_options_t options;
        options.forced = 1;
        const auto use = resolve_use(*mira(), line_blow, true, &options);
        ASSERT_TRUE(use);
        const bool struck = std::ranges::any_of(use->subjects, [&](const auto& s) { return s.id == target->id(); });
        EXPECT_EQ(struck, open);
        game->frames(120);
        shot(open ? "diagonal_open" : "diagonal_past_corner");
        clear_enemies();
    }
}

// A companion that finds itself on Mira's cell, where she stood still for her turn, steps off it in the companions'
// phase onto a free cell beside her, and so does it again each time she comes back onto its cell.
TEST_F(ProvingGeometry, ACompanionOnMirasCellStepsOffItBesideHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const auto companion = find_race(wisp);
        ASSERT_TRUE(companion) << "the wisp walks with Mira";
        const math::point_t shared = companion->position();
        carry_mira_to(*game, shared, 4);
        ASSERT_EQ(mira()->position(), companion->position());
        // She swings where she faces, and does not move.
        command("Return");
        EXPECT_EQ(mira()->position(), shared);
        const math::point_t now = companion->position();
        EXPECT_NE(now, shared) << "the wisp steps off Mira's cell";
        EXPECT_EQ(std::max(std::abs(now.x - shared.x), std::abs(now.y - shared.y)), 1) << "onto a cell beside her";
        shot("stepped_off_" + std::to_string(time));
    }
}

// Wearing the reeling charm, Mira lashes out only at what she faces: her blow round her strikes the rat ahead of her
// alone (the blow strikes all eight of them on anyone else), ahead of her facing as it was or, when a blow goes
// astray, ahead of the facing she reels round to.
TEST_F(ProvingGeometry, ABlowRoundMiraWhileSheReelsStrikesOnlyWhatSheFaces) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(reeling_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(26) && mira()->has_passive(132)) << "the charm is worn";
    clear_enemies();
    clear_companions();
    const auto free = [](math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    };
    std::optional<math::point_t> centre;
    for (std::int32_t y = 1; !centre && y + 1 < scene().floor()->height(); ++y) {
        for (std::int32_t x = 1; !centre && x + 1 < scene().floor()->width(); ++x) {
            bool fits = free({x, y});
            for (std::int32_t dir = 0; fits && dir < 8; ++dir) {
                const math::point_t step = battle::unit::direction_offset(dir);
                fits = free({x + step.x, y + step.y});
            }
            centre = fits ? std::optional(math::point_t{x, y}) : std::nullopt;
        }
    }
    ASSERT_TRUE(centre) << "the floor has a cell with free cells all round it";
    carry_mira_to(*game, *centre, 4);
    std::map<std::int32_t, gameid::UNIT_ID> rats;
    for (std::int32_t dir = 0; dir < 8; ++dir) {
        const math::point_t step = battle::unit::direction_offset(dir);
        const auto unit = add_unit_at(rat, {centre->x + step.x, centre->y + step.y});
        ASSERT_TRUE(unit) << dir;
        unit->set_hp(unit->max_hp() * 100, false);
        rats[dir] = unit->id();
    }
    // The rats struck by one blow, and whether it went astray.
    const auto blow = [&] {
        battle::logic::resolve_options_t options;
        options.forced = 1;
        const auto order = resolve_use(*mira(), ring_blow, true, &options);
        std::set<gameid::UNIT_ID> struck;
        if (order) {
            for (const auto& subject : order->subjects) {
                struck.insert(subject.id);
            }
        }
        game->frames(90);
        return std::pair{struck, order && order->user.confused};
    };

    int astray = 0, steady = 0;
    for (int use = 0; use < 12 && (astray == 0 || steady == 0); ++use) {
        SCOPED_TRACE(use);
        const std::int32_t facing = mira()->dir;
        const auto [struck, reeled] = blow();
        (reeled ? astray : steady) += 1;
        EXPECT_EQ(mira()->dir != facing, reeled) << "a blow astray turns her";
        EXPECT_THAT(struck, testing::ElementsAre(rats[mira()->dir])) << "only the rat she faces";
        if (reeled && astray == 1) {
            shot("reeled");
        }
    }
    EXPECT_GT(astray, 0) << "a blow went astray";
    EXPECT_GT(steady, 0) << "a blow went as meant";
}

// A player character two cells large stands on what lies on any of the four cells: the floor's menus list it all,
// in the order it was laid there whatever cell each thing lies on, and a thing thrown from there flies off.
TEST_F(ProvingGeometry, WhatLiesUnderALargePlayerIsListedInTheOrderItWasLaidAndCanBeThrown) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "BTL_LeavePlayer(10)\n    BTL_EnterPlayer(" +
                                                         std::to_string(large_player) + ")\n    _BTL_SetActivePlayer(" +
                                                         std::to_string(large_player) + ")"));
    ASSERT_TRUE(mira());
    ASSERT_EQ(mira()->rect.width(), 2);
    clear_enemies();
    clear_companions();
    const math::point_t at = mira()->position();
    // Beside the player, on the two cells of a block that nobody stands on: the loaf on its lower right, then the oil
    // on its upper left.
    const auto free = [](math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y}) &&
               lying(bread) != cell;
    };
    std::optional<math::point_t> block;
    for (std::int32_t y = 0; !block && y + 1 < scene().floor()->height(); ++y) {
        for (std::int32_t x = 0; !block && x + 1 < scene().floor()->width(); ++x) {
            const bool fits = free({x, y}) && free({x + 1, y}) && free({x, y + 1}) && free({x + 1, y + 1});
            block = fits ? std::optional(math::point_t{x, y}) : std::nullopt;
        }
    }
    ASSERT_TRUE(block);
    for (const auto& [item, cell] :
         {std::pair{bread, math::point_t{block->x + 1, block->y + 1}}, std::pair{lamp_oil, *block}}) {
        game->lua("_DAT_MakeItem(" + std::to_string(item) + ", 1, 0, 0); assert(_BTL_AddSelectItem(" +
                  std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) + "))");
        ASSERT_EQ(lying(item), cell) << std::hex << item;
    }
    carry_mira_to(*game, *block, 4);
    ASSERT_NE(mira()->position(), at);

    const auto door = battle::make_battle_io();
    const auto under = door->underfoot();
    ASSERT_EQ(under.items.size(), 2u);
    EXPECT_EQ(under.items[0].id, bread) << "laid first";
    EXPECT_EQ(under.items[1].id, lamp_oil);
    shot("large_player_on_two_things");

    inputter::state_t input;
    EXPECT_EQ(door->floor_object_action(under.items[1], input, camp::throw_mode_t::first),
              battle::io_t::result_close_tree);
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::ContainsRegex("throws .*Lamp Oil"));
    const auto oil = lying(lamp_oil);
    EXPECT_TRUE(!oil || !mira()->rect.contains(*oil)) << "the oil left the player's cells";
}

} // namespace
} // namespace test
