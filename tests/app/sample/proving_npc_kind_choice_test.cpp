// How an npc with a skill of a taking or floor-wide kind and a plain bite weighs the two: each of these skills has
// a line that the npcs judge, and the npc uses it only while its kind's test finds a target worth it; otherwise it
// passes the skill over and bites, or, for a theft, tries it anyway as its fall-back.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "interface/interface.h"
#include "store/items/item.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// Every one of these npcs has its kind's skill first and the plain bite second.
constexpr gameid::SKILL_ID bite = 0x10000001;
constexpr std::int32_t glow_snatcher = 360, coin_snatcher = 361, pocket_rat = 362, gloom_rat = 363, hush_rat = 364;
constexpr gameid::SKILL_ID glow_snatch = 0x10001080, coin_snatch = 0x10001081, pocket_pick = 0x10001082,
                           gloom_squeak = 0x10001083, hush_squeak = 0x10001084;
constexpr std::int32_t calming_wisp = 365, ringing_wisp = 366;
constexpr gameid::SKILL_ID calming_glow = 0x10001085, ringing_glow = 0x10001086;
/// A glow that Mira lays on herself, a condition that can be taken over, and a rat's hum and hush that raise the
/// floor's states.
constexpr gameid::SKILL_ID glow = 0x10001089;
constexpr gameid::CONDITION_ID borrowed_glow = 0x24000400;
constexpr gameid::SKILL_ID rouse = 0x10000008, hush = 0x10000584;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t north = 0, south = 4;

std::size_t in_bag(std::int32_t id) {
    const auto& records = data::item_list(data::item_container_t::items).records;
    return static_cast<std::size_t>(std::ranges::count(records, id, &data::item_record_t::id));
}

class ProvingNpcKindChoice : public cellars_fixture_t {
protected:
    ProvingNpcKindChoice() : cellars_fixture_t("npc_kind_choice", ground_t::proving) {}

    /// The skills that the unit used in the npc phase after a swing of Mira's at the empty cell above her.
    std::vector<std::int32_t> used_in_a_turn(const std::shared_ptr<battle::unit::unit_t>& unit) {
        battle::logic::ai_of(*unit).ids_enabled = true;
        return npc_turn({unit}, north)[0];
    }
};

/// One foe below Mira: what holds before each of its two turns, and which skill it uses in each.
struct foe_case_t {
    const char* what;
    std::int32_t race;
    std::function<void()> before_first;
    gameid::SKILL_ID first;
    std::function<void()> before_second;
    gameid::SKILL_ID second;
    std::function<void()> after;
};

// The glow snatcher bites while Mira holds nothing it can take over, and snatches once she glows: her glow goes over
// to it. A rat that sours or hushes the floor does it while the floor is not yet so, and then bites. A thief's test
// keeps its skill as the fall-back when there is nothing to take: the coin snatcher grabs at an empty purse too, and
// the pocket rat, its hands full with the loaf it took, still picks at the bag, and takes nothing more.
TEST_F(ProvingNpcKindChoice, AFoeUsesItsKindOnlyWhileItsTestFindsItWorthIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const auto nothing = [] {};
    const std::vector<foe_case_t> cases{
        {"the oust", glow_snatcher, nothing, bite,
         [this] {
             ASSERT_TRUE(resolve_use(*mira(), glow));
             game->frames(60);
             ASSERT_TRUE(mira()->has_condition(borrowed_glow));
         },
         glow_snatch, [] { EXPECT_FALSE(mira()->has_condition(borrowed_glow)) << "the glow went over to the foe"; }},
        {"the take", coin_snatcher, [] { data::set_ivalue(data::ivalue::money, 0); }, coin_snatch,
         [] {
             EXPECT_EQ(data::ivalue_at(data::ivalue::money), 0);
             data::set_ivalue(data::ivalue::money, 100);
         },
         coin_snatch, [] { EXPECT_EQ(data::ivalue_at(data::ivalue::money), 70) << "the coins were taken"; }},
        {"the theft", pocket_rat,
         [] {
             auto& bag = data::edit_item_list(data::item_container_t::items).records;
             bag.clear();
             bag.push_back({.id = bread, .info = info::find_unitinf(bread)});
         },
         pocket_pick,
         [] {
             EXPECT_EQ(in_bag(bread), 0u) << "the loaf was taken\n" << log_text();
             data::edit_item_list(data::item_container_t::items)
                 .records.push_back({.id = bread, .info = info::find_unitinf(bread)});
         },
         pocket_pick,
         [] { EXPECT_EQ(in_bag(bread), 1u) << "a thief with full hands takes nothing more\n"
                                           << log_text(); }},
        {"the loss", gloom_rat, [] { ASSERT_FALSE(scene().global_state().loss); }, gloom_squeak,
         [] { ASSERT_TRUE(scene().global_state().loss); }, bite, nothing},
        {"the hush", hush_rat, [] { ASSERT_FALSE(scene().global_state().anacoustic); }, hush_squeak,
         [] { ASSERT_TRUE(scene().global_state().anacoustic); }, bite, nothing},
    };
    for (const foe_case_t& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto foe = add_unit_at(c.race, below);
        ASSERT_TRUE(foe);
        // A foe may come up carrying something, and a thief with full hands steals nothing.
        auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get());
        ASSERT_TRUE(carrier);
        const auto anything = [](const data::item_record_t&) { return true; };
        while (carrier->any_carried(anything)) {
            (void)carrier->take_carried(anything);
        }
        foe->dir = north;
        const gameid::SKILL_ID line = c.first == bite ? c.second : c.first;

        ASSERT_NO_FATAL_FAILURE(c.before_first());
        const auto first = used_in_a_turn(foe);
        EXPECT_THAT(first, Contains(c.first)) << log_text();
        if (c.first == bite) {
            EXPECT_THAT(first, Not(Contains(line))) << log_text();
        }
        ASSERT_EQ(foe->position(), below) << "the foe stays below Mira";
        foe->dir = north;
        ASSERT_NO_FATAL_FAILURE(c.before_second());
        const auto second = used_in_a_turn(foe);
        EXPECT_THAT(second, Contains(c.second)) << log_text();
        if (c.second == bite) {
            EXPECT_THAT(second, Not(Contains(line))) << log_text();
        }
        c.after();
        shot(std::to_string(c.race));
    }
}

// A foe that sees nothing strikes only the way it faces, so of the skills that its passives give it, it keeps those
// whose first line is a blow: the groping rat is given a glare and a snap, the glare first, and snaps at Mira turn
// after turn without ever glaring.
TEST_F(ProvingNpcKindChoice, AFoeThatSeesNothingKeepsToSkillsThatBeginWithABlow) {
    constexpr std::int32_t groping_rat = 367;
    constexpr gameid::SKILL_ID glare = 0x10001087, snap = 0x10001088;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(groping_rat, below);
    ASSERT_TRUE(foe);
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        foe->dir = north;
        const double before = mira()->max_hp();
        const auto used = used_in_a_turn(foe);
        EXPECT_THAT(used, Contains(snap)) << log_text();
        EXPECT_THAT(used, Not(Contains(glare))) << log_text();
        EXPECT_LT(mira()->hp(), before) << "the snap struck Mira";
        ASSERT_EQ(foe->position(), below);
    }
    EXPECT_FALSE(mira()->has_condition(0x24000801)) << "no glare made Mira twinkle";
    shot("groping_snap");
}

/// A companion wisp below Mira, with a rat below it, that clears one of the floor's states.
struct clearing_case_t {
    std::int32_t race;
    gameid::SKILL_ID clearing;
    gameid::SKILL_ID raise;
    std::function<bool()> raised;
};

class ProvingNpcClearingChoice : public ProvingNpcKindChoice {
protected:
    struct wisp_and_rat_t {
        std::shared_ptr<battle::unit::unit_t> wisp;
        std::shared_ptr<battle::unit::unit_t> foe;
        math::point_t rat_cell;
    };

    /// The companion wisp of the race on the first floor, carried below Mira, and a rat on the cell below it.
    wisp_and_rat_t wisp_above_a_rat(std::int32_t race) {
        wisp_and_rat_t found;
        enter_floor(first_floor, "    BTL_AddValet(" + std::to_string(race) + ")\n    BTL_SetValetActive(" +
                                     std::to_string(race) + ", true)\n");
        if (HasFatalFailure()) {
            return found;
        }
        found.wisp = find_race(race);
        if (!found.wisp) {
            ADD_FAILURE() << "the wisp joined";
            return found;
        }
        clear_enemies();
        const math::point_t wisp_cell = south_of_mira();
        found.rat_cell = {wisp_cell.x, wisp_cell.y + 1};
        if (found.wisp->position() != wisp_cell) {
            clear_cell(wisp_cell);
            carry(*found.wisp, wisp_cell, south);
        }
        found.foe = rat_below(found.rat_cell);
        return found;
    }

    /// A cellar rat on the cell, cleared first, facing north.
    std::shared_ptr<battle::unit::unit_t> rat_below(math::point_t cell) {
        clear_cell(cell);
        auto foe = add_unit_at(rat, cell);
        if (foe) {
            foe->dir = north;
        }
        return foe;
    }

    /// The wisp bites the rat beside it while the floor is not in the state, and uses its glow once the rat has
    /// raised it: the state is gone after the wisp's turn.
    void clears_only_while_raised(const clearing_case_t& c) {
        const auto [wisp, foe, rat_cell] = wisp_above_a_rat(c.race);
        ASSERT_TRUE(wisp && foe);

        ASSERT_FALSE(c.raised());
        const auto calm = turn(wisp, *foe);
        EXPECT_THAT(calm, Not(Contains(c.clearing))) << log_text();
        EXPECT_THAT(calm, Contains(bite)) << log_text();

        ASSERT_TRUE(resolve_use(*foe, c.raise));
        game->frames(70);
        ASSERT_TRUE(c.raised());
        const auto raised = turn(wisp, *foe);
        EXPECT_THAT(raised, Contains(c.clearing)) << log_text();
        EXPECT_FALSE(c.raised()) << log_text();
        shot(std::to_string(c.race));
    }

    /// A turn of the wisp's, with both it and the rat kept at full health and facing each other.
    std::vector<std::int32_t> turn(const std::shared_ptr<battle::unit::unit_t>& wisp, battle::unit::unit_t& foe) {
        wisp->set_hp(wisp->max_hp(), true);
        foe.set_hp(foe.max_hp(), true);
        wisp->dir = south;
        foe.dir = north;
        return used_in_a_turn(wisp);
    }

    /// Carries the unit and its body to the cell, facing the way given.
    void carry(battle::unit::unit_t& unit, math::point_t cell, std::int32_t dir) {
        unit.rect = {cell.x, cell.y, cell.x + unit.size, cell.y + unit.size};
        unit.dir = dir;
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.move2(unit.id(), cell, dir, 0.1, false, 0));
        game->frames(20);
    }
};

TEST_F(ProvingNpcClearingChoice, AWispQuietsTheCellarsOnlyWhileTheyAreRoused) {
    clears_only_while_raised(
        {calming_wisp, calming_glow, rouse, [] { return scene().global_state().alert.has_value(); }});
}

TEST_F(ProvingNpcClearingChoice, AWispBringsSoundBackOnlyWhileTheCellarsAreHushed) {
    clears_only_while_raised(
        {ringing_wisp, ringing_glow, hush, [] { return scene().global_state().anacoustic.has_value(); }});
}

// The shooing wisp sends the rat beside it off to another cell of the floor; once Mira has rung her bell at it, it
// keeps watch, and a companion on watch sends no foe away: it bites the next rat instead.
TEST_F(ProvingNpcClearingChoice, AWispSendsNoFoeAwayWhileACompanionKeepsWatch) {
    constexpr std::int32_t shooing_wisp = 368;
    constexpr gameid::SKILL_ID shoo = 0x1000108A, watch_bell = 0x1000108B;
    constexpr gameid::CONDITION_ID watching = 0x24000021;
    const auto [wisp, foe, rat_cell] = wisp_above_a_rat(shooing_wisp);
    ASSERT_TRUE(wisp && foe);

    const auto calm = turn(wisp, *foe);
    EXPECT_THAT(calm, Contains(shoo)) << log_text();
    EXPECT_NE(foe->position(), rat_cell) << "the rat was sent away";

    clear_enemies();
    const math::point_t wisp_cell = south_of_mira();
    if (wisp->position() != wisp_cell) {
        clear_cell(wisp_cell);
        carry(*wisp, wisp_cell, south);
    }
    const auto next = rat_below({wisp_cell.x, wisp_cell.y + 1});
    ASSERT_TRUE(next);
    mira()->dir = south;
    ASSERT_TRUE(resolve_use(*mira(), watch_bell));
    game->frames(60);
    ASSERT_TRUE(wisp->has_condition(watching)) << log_text();
    ASSERT_FALSE(mira()->has_condition(watching)) << "the bell reaches companions only";
    const auto watching_turn = turn(wisp, *next);
    EXPECT_THAT(watching_turn, Not(Contains(shoo))) << log_text();
    EXPECT_THAT(watching_turn, Contains(bite)) << log_text();
    EXPECT_EQ(next->position(), (math::point_t{wisp_cell.x, wisp_cell.y + 1}));
    shot("watching");
}

} // namespace
} // namespace test
