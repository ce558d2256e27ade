/*
 * Runs the skill kinds that bring new units onto the floor and checks whom they ask for, where,
 * and what they report. The fixture replaces the service hooks, so a kind asks can_place_race
 * about cells and sends its wishes to make_enemy, which logs each request and adds the unit to the
 * shared list. Later placement checks then see that unit. A test builds a use from a caller and a
 * skill line, applies it to a snapshot of the target, and reads the requests, the act's records
 * and the message lines. The usefulness functions are called directly, since they judge a skill
 * without using it.
 */
#include "battle/act/actor_suborders.h"
#include "battle/kinds/calling_kinds.h"
#include "battle/kinds/state_fixture.h"
#include "battle/kinds/state_records.h"
#include "battle/logic/controller.h"
#include "data/dungeon_selectors.h"

#include <limits>

namespace velmora::battle::kinds {
namespace {

using logic::unit_snapshot_t;
using math::point_t;

/// A floor of 12 x 8 open cells; the maker puts a slime where it is asked to, and the floor knows every unit made.
class CallingKinds : public test::state_kinds_t {
protected:
    // The hooks capture this and work on the fixture's own lists, so they see units that a test
    // adds after the constructor has run.
    CallingKinds() {
        texts(R"({"94": "more came", "162": "<unit> threw <str>"})",
              R"({"256": "Hero", "258": "Slime", "259": "Rock"})");
        kind_services().floor_units = [this] { return units; };
        // The race is ignored: a cell is refused if it lies outside x 0 to 11 and y 0 to 7, or if
        // a listed unit covers it. The result of player() is not put in the list, so the player
        // blocks no cell here.
        kind_services().can_place_race = [this](const info::unitinf_t&, std::int32_t x, std::int32_t y) {
            if (x < 0 || y < 0 || x >= 12 || y >= 8) {
                return false;
            }
            return std::none_of(units.begin(), units.end(), [&](const auto& unit) {
                return unit->rect.contains(point_t{x, y});
            });
        };
        // The unit is made with a fixed 1 as its last argument, whatever level was asked for, so
        // tests check the level on the request. Adding it to units is what keeps a second summon
        // off the same cell.
        kind_services().make_enemy = [this](const kind_services_t::enemy_request_t& request) {
            requests.push_back(request);
            auto made = enemy(request.race->id, 0x100, 1);
            made->rect = {request.cell.x, request.cell.y, request.cell.x + 1, request.cell.y + 1};
            made->dir = request.facing;
            units.push_back(made);
            return std::shared_ptr<unit::unit_t>(made);
        };
    }

    // Puts a unit with an AI on the floor. The kinds that draw random numbers take them from the
    // AI's engines, and the player, who has none, is refused.
    std::shared_ptr<unit::enemy_unit_t> npc_at(point_t cell, std::int32_t dir, std::uint32_t type = 0x100) {
        auto made = enemy(slime, type, 4);
        made->rect = {cell.x, cell.y, cell.x + 1, cell.y + 1};
        made->dir = dir;
        made->ai = std::make_shared<logic::ai_t>();
        // Four different seeds let a test tell which engine a kind has drawn from.
        made->ai->engines = {logic::engine64_t{11}, logic::engine64_t{12}, logic::engine64_t{13},
                             logic::engine64_t{14}};
        units.push_back(made);
        return made;
    }

    std::vector<std::shared_ptr<unit::unit_t>> units;
    // Kept in the order asked, so the first entry is the first cell chosen.
    std::vector<kind_services_t::enemy_request_t> requests;
};

TEST_F(CallingKinds, TheRingStartsAheadOfTheUserAndEndsBehindIt) {
    const auto ring = summon_ring({5, 3, 6, 4}, 4);
    ASSERT_EQ(ring.size(), 8u);
    // Facing down: (5, 4) straight ahead, then (4, 4) and (6, 4) in scan order, then the sides, (5, 2) last.
    EXPECT_EQ(ring[0].cell, (point_t{5, 4}));
    EXPECT_EQ(ring[0].direction, 0);
    EXPECT_EQ(ring[1].cell, (point_t{4, 4}));
    EXPECT_EQ(ring[2].cell, (point_t{6, 4}));
    EXPECT_EQ(ring[7].cell, (point_t{5, 2}));
    // Each carries the size of its turn away from the facing, the same on either side.
    const std::vector<std::int32_t> directions{0, 1, 1, 2, 2, 3, 3, 4};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(ring[i].direction, directions[i]) << i;
    }
    // The result stays within 1 to 99: 150 x 1 + 3 is cut to 99, and 0 is raised to 1. The third
    // case shows that the scaled level is raised before the last argument is added: -2 x 2 becomes
    // 1, and 1 + 5 is 6. A half is dropped, so 2.5 gives 2.
    EXPECT_EQ(summon_level(150, 1, 3), 99);
    EXPECT_EQ(summon_level(0, 1, 0), 1);
    EXPECT_EQ(summon_level(-2, 2, 5), 6);
    EXPECT_EQ(summon_level(5, 0.5f, 0), 2);
}

TEST_F(CallingKinds, AnNpcSummonsFloorEnemiesInFrontOfItself) {
    const auto caller = npc_at({5, 3}, 4);
    kind_services().pick_floor_enemy = [] { return info::find_unitinf(slime); };
    // Set beforehand so that the check further down can show the summons using the call up.
    data::edit_dungeon_data().reserve_called = true;
    // A copy taken before the use, since applying it advances the engine in place.
    const auto stored = caller->ai->engines[2];
    auto made = use(caller, line(73, {2}));
    unit_snapshot_t target(player());
    ASSERT_TRUE(made.apply(target));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].cell, (point_t{5, 4}));
    EXPECT_EQ(requests[0].facing, 4);
    EXPECT_EQ(requests[1].cell, (point_t{4, 4}));
    // The second unit looks the way its cell lies from the caller: (4, 4) is down-left of (5, 3),
    // direction 5, one step on from the caller's 4.
    EXPECT_EQ(requests[1].facing, 5);
    // Level 4, less no level step.
    EXPECT_EQ(requests[0].level, 4);
    EXPECT_EQ(made.records<act::add_actor_t>().size(), 2u);
    EXPECT_EQ(made.records<act::add_actor_t>()[0]->entry, 2);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"more came"}));
    // Counts uses, not units: two were made and the count is 1.
    EXPECT_EQ(data::dungeon_data().y_summon_count, 1);
    EXPECT_FALSE(data::dungeon_data().reserve_called);
    // One step for the whole use, though two units were summoned; a draw per unit would leave the
    // engine further on.
    auto stepped = stored;
    (void)stepped.next();
    EXPECT_EQ(caller->ai->engines[2], stepped);
    // Its usefulness is spent for the dungeon.
    EXPECT_EQ(y_summon_usefulness(*caller, *player(), line(73, {2}, 1, 1)), logic::usefulness_t::useless);
}

TEST_F(CallingKinds, WithoutEnemiesOnTheFloorOrAnNpcUserNobodyIsSummoned) {
    // The floor has no enemies to give: before, the summons took the last of an empty list.
    const auto caller = npc_at({5, 3}, 4);
    kind_services().pick_floor_enemy = [] { return static_cast<const info::unitinf_t*>(nullptr); };
    auto empty = use(caller, line(73, {3}));
    unit_snapshot_t target(player());
    // An empty floor does not make the use fail: it returns true, but asks for no unit and prints
    // no line. The player's use below returns false instead.
    EXPECT_TRUE(empty.apply(target));
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(empty.lines().empty());

    // A table gave the summons to the player: it has no engines to draw from, and nothing is made.
    kind_services().pick_floor_enemy = [] { return info::find_unitinf(slime); };
    // Taken before the refused uses, to show that they leave the count alone.
    const auto count = data::dungeon_data().y_summon_count;
    auto by_player = use(player(), line(73, {3}));
    unit_snapshot_t foe(caller);
    EXPECT_FALSE(by_player.apply(foe));
    auto zone = use(player(), line(77, {slime, 0x0303}));
    EXPECT_FALSE(zone.apply(foe));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(data::dungeon_data().y_summon_count, count);
    EXPECT_EQ(y_summon_usefulness(*player(), *caller, line(73, {3}, 1, 1)), logic::usefulness_t::useless);
}

TEST_F(CallingKinds, AReserveCallMakesTheRingSummonUsefulAtFullHealth) {
    const auto caller = npc_at({5, 3}, 4);
    data::edit_dungeon_data().reserve_called = true;
    // The flag alone decides here: the caller has not been hurt yet, and the next check, with the
    // flag cleared, finds the summons useless.
    EXPECT_EQ(y_summon_usefulness(*caller, *player(), line(73, {2}, 0, 0)), logic::usefulness_t::useful);
    data::edit_dungeon_data().reserve_called = false;
    EXPECT_EQ(y_summon_usefulness(*caller, *player(), line(73, {2}, 1, 1)), logic::usefulness_t::useless);
    (void)caller->set_hp(20, false);
    EXPECT_EQ(y_summon_usefulness(*caller, *player(), line(73, {2}, 0, 1)), logic::usefulness_t::useful);
}

TEST_F(CallingKinds, SummonsAroundThePartyNeedAParty) {
    const auto caller = npc_at({1, 1}, 2);
    // No party_members hook has been set by this test yet, so there is nobody to summon around and
    // the use is refused before any request.
    auto made = use(caller, line(41, {slime, 3, 2}, 1));
    unit_snapshot_t target(player());
    EXPECT_FALSE(made.apply(target));
    EXPECT_TRUE(requests.empty());

    const auto hero_unit = player();
    // From (6, 4) every cell two or three steps away in the eight directions lies on the 12 x 8
    // floor, and the caller at (1, 1) stands on none of them, so no choice is blocked from the
    // start.
    hero_unit->rect = {6, 4, 7, 5};
    kind_services().party_members = [&] { return std::vector<std::shared_ptr<unit::unit_t>>{hero_unit}; };
    auto around = use(caller, line(41, {slime, 3, 2, 0, 2}, 2));
    ASSERT_TRUE(around.apply(target));
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        // Two or three cells from the player in one of the eight directions, at level 3 x 2.
        const auto dx = std::abs(request.cell.x - 6);
        const auto dy = std::abs(request.cell.y - 4);
        // Straight or diagonal from the player, with the longer of the two offsets as the
        // distance: (8, 6) has offsets 2 and 2 and passes, (8, 5) does not.
        EXPECT_TRUE((dx == 0 || dy == 0 || dx == dy) && std::max(dx, dy) >= 2 && std::max(dx, dy) <= 3);
        EXPECT_EQ(request.level, 6);
    }
    EXPECT_EQ(caller->ai->summon_value, 2u);
    // The fourth parameter is a ceiling for summon_value, which is now 2: the largest integer
    // leaves room, while a ceiling of 2 is already reached.
    EXPECT_EQ(e_summon_usefulness(*caller, *hero_unit, line(41, {0, 0, 0, std::numeric_limits<std::int32_t>::max()})),
              logic::usefulness_t::useful);
    EXPECT_EQ(e_summon_usefulness(*caller, *hero_unit, line(41, {0, 0, 0, 2})), logic::usefulness_t::useless);
}

TEST_F(CallingKinds, ZoneSummonsStopAtTheirLiveLimit) {
    // Two live summons (type bit 8) and a limit of one.
    (void)npc_at({8, 1}, 0, 0x100 | 0x200);
    (void)npc_at({1, 6}, 0, 0x100);
    (void)npc_at({2, 6}, 0, 0x100);
    // The caller's own type lacks bit 8, unlike the three units placed before it.
    const auto caller = npc_at({3, 6}, 0, 0x200);
    auto made = use(caller, line(77, {slime, 0x0102}));
    unit_snapshot_t target(player());
    EXPECT_FALSE(made.apply(target));
    EXPECT_TRUE(requests.empty());
}

TEST_F(CallingKinds, BombsLandOnFreeCellsAwayFromTheUser) {
    const auto thrower = npc_at({5, 4}, 0);
    // Every cell is offered, the thrower's own (5, 4) included, so keeping the bombs off it is
    // left to the code that chooses.
    kind_services().free_cells = [] {
        std::vector<point_t> cells;
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 12; ++x) {
                cells.push_back({x, y});
            }
        }
        return cells;
    };
    // At least 3 and at most 3. The cells up to 2 away all count as 2 away, the nearest group: the bombs land there,
    // off the user's own cell.
    auto made = use(thrower, line(45, {statue, 3, 3, 0, 2}));
    // The bombs are thrown in the step that runs ahead of the targets, so apply() is not called.
    // The cast to a reference throws if the action lacks that interface, which fails the test.
    ASSERT_TRUE(dynamic_cast<logic::has_global_before_compute_t&>(*made.action).before_compute({}));
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        const auto distance = std::max(std::abs(request.cell.x - 5), std::abs(request.cell.y - 4));
        EXPECT_TRUE(distance >= 1 && distance <= 2);
        EXPECT_EQ(request.facing, 4);
        EXPECT_FALSE(request.floor_relative);
        // The lowest integer is passed on as it is, not raised to 1 as summon_level would do.
        EXPECT_EQ(request.level, std::numeric_limits<std::int32_t>::min());
    }
    const auto thrown = made.records<thrown_bombs_so>();
    // One record carries all three bombs; there is not one for each.
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->bombs.size(), 3u);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] threw Rock"}));
    EXPECT_EQ(take_bomb_usefulness(*thrower, *player(), line(45, {statue, 3, 3, 2})), logic::usefulness_t::useless);
}

TEST_F(CallingKinds, ACallBringsFloorEnemiesNextToTheTarget) {
    const auto caller = npc_at({5, 4}, 0);
    std::int32_t asked = 0;
    // Returns two units whatever the count, and notes the count so that the first parameter of the
    // line, 2, can be checked apart from the records.
    kind_services().call_floor_enemies = [&](unit::unit_t&, std::int32_t count, std::int32_t) {
        asked = count;
        return std::vector<std::shared_ptr<unit::unit_t>>{enemy(), enemy()};
    };
    auto made = use(caller, line(13, {2, 1}));
    unit_snapshot_t target(player());
    ASSERT_TRUE(made.apply(target));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(made.records<act::add_actor_t>().size(), 2u);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"more came"}));
    // A missed target calls nobody.
    auto missed = use(caller, line(13, {2, 1}));
    EXPECT_FALSE(missed.apply(target, 1));
}

} // namespace
} // namespace velmora::battle::kinds
