/*
 * Checks the kinds that lay zones and traps on a drawn floor. The zone kind works on a target
 * through is_hit and apply and leaves its object among the world's lowers; the trap kinds do their
 * laying in before_compute and are read back from placed_traps. Trap ids come from the line's
 * parameters, the config or the parameter document, depending on the kind. The usefulness
 * functions are asked about the same world, so what already lies on the floor changes their
 * answers.
 */
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_records.h"
#include "battle/kinds/trap_kinds.h"
#include "battle/logic/controller.h"
#include "data/parameters.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::logic {
namespace {

using math::point_t;
using test::records_of;

// The documents in the fixture use decimal keys: spikes is 16777232 and zone_trap is 16777233. A
// shifted enum value would break those links without a compile error.
enum trap_race : std::int32_t { spikes = 0x01000010, zone_trap, pit };
// In decimal this is 268436481, the key under which the parameter document lists this skill's
// traps.
constexpr gameid::SKILL_ID laying = 0x10000401;

// A single room of 5 x 5 cells, 25 in all; the expected trap counts below are shares of that
// number.
class Traps : public test::kinds_test_t {
protected:
    Traps() : kinds_test_t({"#######", "#11111#", "#11111#", "#11111#", "#11111#", "#11111#", "#######"}) {
        auto units = standard_units();
        // Of the three trap records only this one is ignitable, which is why the usefulness test
        // places it.
        units.push_back(
            {.id = spikes, .kind = info::unit_kind_t::trap, .size = 1, .flags = {info::unit_flag_t::ignitable}});
        units.push_back({.id = zone_trap, .kind = info::unit_kind_t::trap, .size = 1, .trap = {.effect_class = 5}});
        units.push_back({.id = pit, .kind = info::unit_kind_t::trap, .size = 1});
        store.data.put_table(info::unit_table, units);
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "258": "Slime", "16777233": "Zone"},
            "2": {"99": "<str> is already here<col>", "100": "<unit> lays a zone<col>", "7": "<unit> sets traps"}})");
        // The list holds spikes alone, and the ratio of 0.2 is the share of free cells that the
        // listed traps cover.
        store.data.put_document(u"btParam",
                                R"({"268436481": {"deliverable": [{"1": [16777232]}], "area-ratio": 0.2}})");
        // Parameters read earlier must not outlive the new document, so they are reset once it is
        // in place, and again in the destructor to keep this document out of later tests.
        reset_bt_param();
    }
    ~Traps() override { reset_bt_param(); }

    // Runs the one step in which the trap kinds place their traps, for the use as a whole and not
    // per target. The answer is the kind's own: false means it refused the user, but true doesn't
    // promise that a trap was laid.
    template <class Kind>
    bool lay(use_t& use) {
        return use.make<Kind>()->before_compute(use.targets);
    }
};

TEST_F(Traps, AZoneIsLaidOnTheUsersCellUnlessSomethingLiesThere) {
    const auto hero = player({2, 2}, 0);
    info::skillinf_t line{.kind = 35};
    line.params[0] = zone_trap;
    use_t use(hero, line);
    auto kind = use.make<add_zone_t>();
    auto& target = use.target(hero);
    EXPECT_TRUE(kind->is_hit(target));
    EXPECT_TRUE(kind->apply(use.subject(*hero), target));
    ASSERT_EQ(world.lowers.size(), 1u);
    EXPECT_EQ(world.lowers[0]->position(), (point_t{2, 2}));
    // The order must keep the very object that lies on the floor, not another zone of the same
    // record.
    const auto kept = records_of<act::discard_object_t<3>>(*use.order);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->object, world.lowers[0]);
    EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"[80ffff]Hero[] lays a zone[40ff40]"});

    use_t again(hero, line);
    auto second = again.make<add_zone_t>();
    auto& same = again.target(hero);
    // The occupied cell is refused both when asked and when applied, so a caller that skips is_hit
    // still can't stack a second zone.
    EXPECT_FALSE(second->is_hit(same));
    EXPECT_FALSE(second->apply(again.subject(*hero), same));
    EXPECT_EQ(world.lowers.size(), 1u);
    ASSERT_EQ(again.lines().size(), 1u);
    // What lies there is named in the colour of its class: a trap's green.
    EXPECT_EQ(again.lines()[0], u"[40ff40]Zone is already here[40ff40]");

    // A trap not yet found still keeps the zone off its cell, but the line would give it away.
    auto laid = std::dynamic_pointer_cast<unit::ltrap_t>(world.lowers[0]);
    ASSERT_TRUE(laid);
    // This flag alone turns the found zone into an unfound one; the refusal stays and the line
    // disappears.
    laid->ext = true;
    use_t hidden(hero, line);
    auto third = hidden.make<add_zone_t>();
    auto& over = hidden.target(hero);
    EXPECT_FALSE(third->apply(hidden.subject(*hero), over));
    EXPECT_EQ(world.lowers.size(), 1u);
    EXPECT_TRUE(hidden.lines().empty());
}

TEST_F(Traps, RingTrapsGoToTheFirstRingWithACountAndFollowTheTable) {
    struct case_t {
        const char* name;
        bool table;
        bool npc;
        std::size_t laid;
    };
    for (const auto& c : std::vector<case_t>{{"ring 1 takes the cells of distance 1 and 2", true, true, 2},
                                             {"an empty trap table lays nothing", false, true, 0},
                                             {"a user that is no npc lays nothing", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // A new world in each round drops the traps and units of the round before, so the counts
        // start from zero.
        world = test::kind_world_t(
            test::floor_picture({"#######", "#11111#", "#11111#", "#11111#", "#11111#", "#11111#", "#######"}));
        // With 0 in cell 206 the table has no trap to offer, though the line still asks for two.
        store.data.put_config(c.table ? std::map<std::int32_t, config_cell_t>{{206, spikes}, {207, 1.0}}
                                      : std::map<std::int32_t, config_cell_t>{{206, 0}});
        const std::shared_ptr<unit::unit_t> user =
            c.npc ? std::shared_ptr<unit::unit_t>(enemy({3, 3})) : std::shared_ptr<unit::unit_t>(player({3, 3}, 0));
        info::skillinf_t line{.kind = 59, .scale = 1, .bias = 1, .ratio = 1, .extra = 1};
        line.params[0] = 7 << 16;
        // The counts are packed by byte: the lowest byte, for ring 0, is 0, and the next, for ring
        // 1, is 2. Ring 0 is passed over and two traps are laid.
        line.params[1] = 2 << 8;
        use_t use(user, line);
        // True in all three cases, even when nothing is laid; the listed kind further down answers
        // false to a user that is no npc.
        EXPECT_TRUE(lay<add_trap_t>(use));
        EXPECT_EQ(world.placed_traps.size(), c.laid);
        for (const auto& trap : world.placed_traps) {
            // Distance is the larger of the two axis offsets: a trap at (5, 4) is max(2, 1) = 2
            // from the user at (3, 3).
            EXPECT_LE(std::max(std::abs(trap.cell.x - 3), std::abs(trap.cell.y - 3)), 2);
            EXPECT_EQ(trap.record, spikes);
        }
        // The traps' counter goes with a suborder that the performance plays, and only it holds the counter.
        const auto released = records_of<act::discard_object_t<4>>(*use.order);
        // When nothing was laid there is no counter to release and no line to print.
        ASSERT_EQ(released.size(), c.laid > 0 ? 1u : 0u);
        if (!released.empty()) {
            EXPECT_EQ(released.front()->object.use_count(), 1);
        }
        EXPECT_EQ(use.lines().size(), c.laid > 0 ? 1u : 0u);
    }
}

TEST_F(Traps, FloorTrapsTakeTheirShareOfTheOpenRoomCellsRoundedHalfToEven) {
    // Ties go to the even neighbour: 37 * 0.5 = 18.5 gives 18, and 39 * 0.5 = 19.5 gives 20.
    EXPECT_EQ(share_count(37, 0.5f), 18);
    EXPECT_EQ(share_count(39, 0.5f), 20);
    // A share beyond the integer range is held at the maximum, and one that is not a number counts
    // as none. Converting either straight to an integer would be undefined.
    EXPECT_EQ(share_count(1e10f, 1.0f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(share_count(9, std::numeric_limits<float>::quiet_NaN()), 0);

    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({5, 5});
    // Two shares in one line: scale gives the ignited traps, 25 * 0.2 = 5, and bias the dormant
    // ones, 25 * 0.125 = 3.125, so 3.
    info::skillinf_t line{.kind = 63, .scale = 0.2f, .bias = 0.125f};
    line.params[0] = pit;
    line.params[1] = 7;
    use_t use(slime, line);
    // Saved to show that the laying draws from the world's own random engine, whose state has to
    // move on.
    const std::uint64_t engine = world.engine;
    EXPECT_TRUE(lay<add_trap_fr_t>(use));
    EXPECT_NE(world.engine, engine);
    // 25 open cells: 3 dormant (3.125), then 5 ignited, none on the player's cell.
    ASSERT_EQ(world.placed_traps.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        // The dormant traps are placed first, so indices 0 to 2 are unlit and 3 to 7 ignited.
        EXPECT_EQ(world.placed_traps[i].ignite, i >= 3);
        EXPECT_TRUE(world.placed_traps[i].last);
        EXPECT_NE(world.placed_traps[i].cell, (point_t{1, 1}));
    }
    EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"[ff8000]Slime[] sets traps"});
}

TEST_F(Traps, ListedTrapsCoverTheirShareAndOnlyAnNpcLaysThem) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({5, 5});
    // The line carries no trap or share itself; both are looked up by the skill id. The two units
    // take up two of the 25 cells, which leaves the 23 counted below.
    use_t use(slime, info::skillinf_t{.id = laying, .kind = 66});
    EXPECT_TRUE(lay<add_trap_ex_t>(use));
    // A fifth of the 23 free room cells: 4.6, so 5.
    EXPECT_EQ(world.placed_traps.size(), 5u);
    // Stands at 1 after five traps, so it doesn't count the traps themselves.
    EXPECT_EQ(ai_of(*slime).trap_value, 1u);

    use_t by_player(hero, info::skillinf_t{.id = laying, .kind = 66});
    EXPECT_FALSE(lay<add_trap_ex_t>(by_player));
    // A unit of neither side that is no npc is refused, not mistaken for one.
    hero->type = 0;
    use_t by_other(hero, info::skillinf_t{.id = laying, .kind = 66});
    EXPECT_FALSE(lay<add_trap_ex_t>(by_other));
    EXPECT_EQ(world.placed_traps.size(), 5u);
}

TEST_F(Traps, AreaTrapsIgniteInsideTheUsersRoom) {
    world = test::kind_world_t(test::floor_picture({"#######", "#11.22#", "#######"}));
    const auto slime = enemy({1, 1});
    info::skillinf_t line{.kind = 90};
    line.params[0] = pit;
    use_t use(slime, line);
    // Cells are numbered row by row on a floor seven wide, so 7 + 2 is (2, 1) in the user's room,
    // 7 + 3 is the cell between the rooms and 7 + 4 lies in room 2.
    use.order->use.focus_cells = {7 + 2, 7 + 3, 7 + 4};
    EXPECT_TRUE(lay<add_trap_eff_t>(use));
    ASSERT_EQ(world.placed_traps.size(), 3u);
    EXPECT_TRUE(world.placed_traps[0].ignite);
    EXPECT_FALSE(world.placed_traps[1].ignite);
    EXPECT_FALSE(world.placed_traps[2].ignite);
}

TEST_F(Traps, NpcsLayIgnitableTrapsWhileNoneIsIgnited) {
    const auto slime = enemy({3, 3});
    info::skillinf_t lays{.kind = 59};
    info::skillinf_t ignites{.kind = 59};
    ignites.params[0] = 1;
    // The two lines differ only in the first parameter, and their answers swap once a trap of the
    // ignitable race lies on the floor.
    EXPECT_EQ(add_trap_useful(*slime, lays), usefulness_t::useless);
    EXPECT_EQ(add_trap_useful(*slime, ignites), usefulness_t::useful);
    (void)world.place_trap(*info::find_unitinf(spikes), {1, 1}, false, nullptr, false);
    EXPECT_EQ(add_trap_useful(*slime, lays), usefulness_t::useful);
    EXPECT_EQ(add_trap_useful(*slime, ignites), usefulness_t::useless);
    EXPECT_EQ(usage_rate_useful(*slime, lays, 1), usefulness_t::useful);
    // The same line in the same world drops to fallback when the last argument goes from 1 to 2;
    // it isn't ruled out as useless.
    EXPECT_EQ(usage_rate_useful(*slime, lays, 2), usefulness_t::fallback);
}

} // namespace
} // namespace velmora::battle::logic
