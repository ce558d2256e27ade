/*
 * Checks the small helpers that the npc phase leans on: noting which cell each unit stood on,
 * choosing a facing for a reaction, and turning a pick-up into orders. The tracker tests share one
 * course: fill notes the cells, units move, and take_changes hands back those whose cell differs
 * from the noted one. The other tests set hooks or the battle fixture's prepared answers first and
 * then read the result. Cells are numbers in a grid 16 wide, x + y * 16. The unit hooks are
 * emptied around each test, because they are global.
 */
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/npc_phase_utilities.h"
#include "battle/turn/phase_cells.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "platform/os/code_page.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// The values double as keys of the unit table and of the text document, which has them in decimal:
// 0x100 is 256 and 0x06000001 is 100663297.
enum : std::int32_t { imp = 0x100, herb = 0x06000001 };

class NpcPhaseUtilities : public testing::Test {
protected:
    NpcPhaseUtilities() {
        store.data.put_table(
            info::unit_table,
            {{.id = imp, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = herb, .kind = info::unit_kind_t::consumable}});
        unit::unit_hooks() = {};
    }
    ~NpcPhaseUtilities() override { unit::unit_hooks() = {}; }

    // Units made here face 7, where the turning order of the reaction test begins, and join the
    // battle at once.
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(imp), at, 7, 0x100, {1, 2, 3, 4}, nullptr),
            true, 1);
        battle.add(unit);
        return unit;
    }

    // The item is only made, not added to the battle; a test puts it into the pick-up answer
    // itself.
    std::shared_ptr<unit::litem_t> item(math::point_t at) {
        return unit::make_litem(nullptr, unit::unit_id_for_serial(serial++), info::find_unitinf(herb), at,
                                {.id = herb, .stack = 1});
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
};

TEST_F(NpcPhaseUtilities, ThePhasesTrackerFindsMovesAcrossItsFillsAndTheListedUnits) {
    const auto mover = enemy({3, 3});
    const auto listed = enemy({5, 5});
    system_t::unit_map_t units{{mover->id(), mover}, {listed->id(), listed}};
    const logic::cell_grid_t grid{16, 16};
    unit_roster_t roster;
    phase_cells_t cells;
    // The first fill notes (3, 3) as 51 and (5, 5) as 85, the numbers that later changes report as
    // previous.
    cells.fill(units, grid, roster);
    // A unit pushed aside between a query and the next fill over the same units is still found.
    test::turn_battle_fixture_t::move(*mover, {4, 3});
    cells.fill(units, grid, roster);
    changed_cells_t changed = cells.take_changes(units, grid);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.at(mover->id()).previous, 3 + 3 * 16);

    // A unit that the rules listed as moved is a change from where it stands; a query or a fill empties the list.
    cell_tracker_t::extra_moved().push_back(listed);
    changed = cells.take_changes(units, grid);
    // Only the listed unit comes back. The mover's change was handed out by the query before,
    // which noted 52 for it.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.at(listed->id()).previous, 5 + 5 * 16);
    EXPECT_EQ(changed.at(listed->id()).unit, listed);
    EXPECT_THAT(cell_tracker_t::extra_moved(), IsEmpty());
    cell_tracker_t::extra_moved().push_back(listed);
    cells.fill(units, grid, roster);
    EXPECT_THAT(cell_tracker_t::extra_moved(), IsEmpty());

    // Once the unit map changed, a fill notes every cell anew.
    test::turn_battle_fixture_t::move(*mover, {5, 3});
    units.erase(listed->id());
    cells.fill(units, grid, roster);
    // The mover went from 52 to 53 before this fill, and still nothing is reported, since 53 is
    // now its noted cell.
    EXPECT_THAT(cells.take_changes(units, grid), IsEmpty());
}

// While no unit joins or leaves, the tracker skips the map but still reads every unit's cell. A unit taken out and
// put back is the same unit: its noted cell stays, and its change hands out the map's own ownership.
TEST_F(NpcPhaseUtilities, ThePhasesTrackerReadsTheCellsWhileTheUnitMapStaysAndAfterItIsRewritten) {
    const auto walker = enemy({3, 3});
    const auto other = enemy({6, 6});
    system_t::unit_map_t units{{walker->id(), walker}, {other->id(), other}};
    const logic::cell_grid_t grid{16, 16};
    unit_roster_t roster;
    phase_cells_t cells;
    cells.fill(units, grid, roster);
    // A move changes the unit and not the map, so the stamp has to read the same after the move
    // and the query.
    const std::uint64_t stamp = units.stamp();
    test::turn_battle_fixture_t::move(*walker, {4, 3});
    changed_cells_t changed = cells.take_changes(units, grid);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.at(walker->id()).previous, 3 + 3 * 16);
    EXPECT_EQ(changed.at(walker->id()).unit, walker);
    EXPECT_EQ(units.stamp(), stamp);

    units.erase(walker->id());
    units.emplace(walker->id(), walker);
    cells.fill(units, grid, roster);
    test::turn_battle_fixture_t::move(*walker, {5, 3});
    changed = cells.take_changes(units, grid);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.at(walker->id()).previous, 4 + 3 * 16);
    // Equal counts show that the pointer handed out shares ownership with walker; one with a count
    // of its own would not keep the unit alive.
    EXPECT_EQ(changed.at(walker->id()).unit.use_count(), walker.use_count());

    std::vector<gameid::UNIT_ID> visited;
    // The visit has to pair each object with its own entry, raw and weak pointer alike. Taking the
    // walker out and putting it back does not move it behind the other unit.
    roster.visit(units, [&](const std::shared_ptr<unit::object_t>& object, const roster_entry_t& entry) {
        EXPECT_EQ(object.get(), entry.object);
        EXPECT_EQ(entry.weak->lock(), object);
        visited.push_back(entry.id);
    });
    EXPECT_THAT(visited, ElementsAre(walker->id(), other->id()));
}

TEST_F(NpcPhaseUtilities, AReactionTurnsTheNearestWayButNeverAround) {
    const auto reactor = enemy({3, 3});
    const auto target = enemy({5, 5});
    const info::skillinf_t skill{.id = 0x23000020};
    std::vector<std::int32_t> tried;
    std::int32_t reaching = -1;
    turn_hooks().unit_can_use = [](unit::unit_t&, const info::skillinf_t&) { return true; };
    turn_hooks().unit_targets_unit = [&](unit::unit_t&, unit::unit_t&, const info::skillinf_t&, std::int32_t dir) {
        tried.push_back(dir);
        return dir == reaching;
    };
    // No direction reaches at first, so the whole order shows: 7, then one step to each side (0,
    // 6), two steps (1, 5) and three (2, 4). The opposite direction, 3, is left out, and a failed
    // search leaves the facing at 7.
    reaction_pick_t pick = reaction_choice(*reactor, *target, &skill, false);
    EXPECT_EQ(pick.skill, nullptr);
    EXPECT_EQ(pick.facing, 7);
    EXPECT_THAT(tried, ElementsAre(7, 0, 6, 1, 5, 2, 4));

    // 5 is the fifth direction in that order, two steps from 7, and becomes the picked facing
    // because it reaches.
    reaching = 5;
    pick = reaction_choice(*reactor, *target, &skill, false);
    EXPECT_EQ(pick.skill, &skill);
    EXPECT_EQ(pick.facing, 5);

    turn_hooks().unit_can_use = {};
    tried.clear();
    EXPECT_EQ(reaction_choice(*reactor, *target, &skill, false).skill, nullptr);
    EXPECT_THAT(tried, IsEmpty()) << "a skill the reactor may not use now is not tried";
    EXPECT_EQ(reaction_choice(*reactor, *target, nullptr, true).skill, nullptr);
}

TEST_F(NpcPhaseUtilities, PickingUpTwoObjectsAndLeavingOne) {
    const auto unit = enemy({3, 3});
    battle.pick_up = {{item({3, 3}), item({3, 3})}, {item({3, 3})}, true};
    order_list_t orders;
    EXPECT_TRUE(pick_up_under(orders, *unit));
    // Each object taken brings four orders (item popped, actor removed, sound, log line) and the
    // one left behind a single log line: 2 * 4 + 1 = 9.
    ASSERT_EQ(orders.size(), 9u);
    EXPECT_NE(dynamic_cast<const act::pop_item_t*>(orders[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::del_unit_actor_t*>(orders[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const act::se_speak_t&>(*orders[2]).sound, "sb050");
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::pop_item_t*>(orders[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<const act::log_t*>(orders[8].get()), nullptr);
    for (const auto& order : orders) {
        // The cast to a reference throws for an order that is not a toppable_t, so the loop checks
        // the kind as well as the flag.
        EXPECT_FALSE(dynamic_cast<const act::toppable_t&>(*order).gated);
    }
}

TEST_F(NpcPhaseUtilities, ThePickUpLineNamesTheTakerAndTheItem) {
    store.data.put_document(u"btText", R"({"1": {"256": "Imp", "100663297": "Herb"},
        "2": {"9": "<unit> picked up <item>.", "114": "<item> stays."}})");
    const auto unit = enemy({3, 3});
    battle.pick_up = {{item({3, 3})}, {item({3, 3})}, false};
    order_list_t orders;
    EXPECT_FALSE(pick_up_under(orders, *unit));
    ASSERT_EQ(orders.size(), 5u);
    const std::u16string picked = dynamic_cast<const act::log_t&>(*orders[3]).line;
    EXPECT_TRUE(picked.starts_with(u"[ff8000]Imp[] picked up ")) << os::to_utf8(picked);
    // Only the two ends are compared, which leaves the item's colour code open; the closing []
    // ends the coloured part.
    EXPECT_TRUE(picked.ends_with(u"[].")) << "the item's coloured name ends the line: " << os::to_utf8(picked);
    const std::u16string left = dynamic_cast<const act::log_t&>(*orders[4]).line;
    EXPECT_TRUE(left.ends_with(u"[] stays.")) << os::to_utf8(left);
}

} // namespace
} // namespace velmora::battle::turn
