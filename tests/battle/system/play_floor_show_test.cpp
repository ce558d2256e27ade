/*
 * Checks what the stage is asked to show when a saved floor is restored, when a trap's actor joins
 * and when the player picks up an item. Each test puts units or floor objects into a system whose
 * facade records the calls it gets, runs one of the floor show functions and reads the record
 * back. Calls made during the set-up land in the same record, so tests that count calls clear it
 * just before the step they check. The fixture's raw facade pointer is the way into that record.
 */
#include "battle/system/floor_objects.h"
#include "battle/system/play_floor_show.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_floor_show.h"
#include "battle/turn/condition_presenter.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "core/node/pre_shared.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/support/recording_facade.h"
#include "platform/os/code_page.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

// The enum is unscoped so that its values pass as plain record ids. The hero's decimal 10 is also
// the key of its name in the text document of the pick-up test.
enum : std::int32_t { hero = 10, slime = 0x100, herb = 0x06000001, pit = 0x03000001, snare = 0x03000002 };

/// A facade that keeps the units of the actors it is asked for, in order.
class request_facade_t final : public test::recording_facade_t {
public:
    node_ptr add_actor(std::shared_ptr<const Interface::unit_actor_init_t> request) override {
        // The unit has to be read before the request is moved on to the base class in the next
        // statement.
        units.push_back(request->unit);
        return recording_facade_t::add_actor(std::move(request));
    }
    node_ptr set_passive(gameid::UNIT_ID unit, std::int32_t passive, bool on, bool restart) override {
        // Marks that are switched off are not kept, so an empty list means that none was switched
        // on, not that set_passive was never called.
        if (on) {
            passives.emplace_back(unit, passive);
        }
        return recording_facade_t::set_passive(unit, passive, on, restart);
    }
    std::vector<gameid::UNIT_ID> units;
    std::vector<std::pair<gameid::UNIT_ID, std::int32_t>> passives;
};

// Holds a system without a floor layout, its unit table and the recording facade. The hooks are
// shared between tests, so they are cleared on the way in and out.
class FloorShow : public testing::Test {
protected:
    FloorShow() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = herb, .kind = info::unit_kind_t::consumable},
             {.id = pit, .kind = info::unit_kind_t::stop},
             {.id = snare, .kind = info::unit_kind_t::trap, .flags = {info::unit_flag_t::hidden_until_triggered}}});
        scene_hooks() = {};
        saved_battle_hooks() = {};
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<request_facade_t>();
            // The system takes ownership of the facade, so this pointer is good only until the
            // system is reset.
            facade = made.get();
            return made;
        };
        system = pre_shared::make<system_t>(false, true);
    }
    ~FloorShow() override {
        // The system is released before the hooks are cleared; from here on the facade pointer
        // must not be used.
        system.reset();
        scene_hooks() = {};
        saved_battle_hooks() = {};
        unit_actor_hooks() = {};
    }

    // Builds the parameters for a unit numbered from the system's own serial, so units made later
    // get higher numbers. The race must be in the unit table already, since its record is looked
    // up here.
    unit::unit_params_t params(std::int32_t race, math::point_t cell, std::uint32_t type) {
        return unit::unit_params_t::make(system.get(), system->unit_serial(), info::find_unitinf(race), cell, 4, type,
                                         {1, 2, 3, 4}, nullptr);
    }

    test::fresh_store_t store;
    request_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
};

TEST_F(FloorShow, ARestoredFloorShowsItsUnitsByNumberAndThenWhatLiesOnIt) {
    const auto enemy = unit::make_enemy_unit(params(slime, {5, 1}, 0x100), true, 1);
    const auto player = unit::make_player_unit(params(hero, {3, 4}, unit::type_bit::player));
    // Added out of number order: the actors still come back by number.
    system->add_unit(player);
    system->add_unit(enemy);
    const auto trap = unit::make_ltrap(system.get(), 0x0300000A, info::find_unitinf(pit), {2, 2}, false,
                                       unit::ltrap_t::no_remaining, 1);
    const auto item = unit::make_litem(system.get(), 0x02000009, info::find_unitinf(herb), {6, 5},
                                       {.id = herb, .info = info::find_unitinf(herb), .stack = 1});
    system->append_floor_object(item);
    system->append_floor_object(trap);
    // The enemy was made first but added second. Without this order of numbers the check below
    // could not tell sorting by number from the order of adding.
    ASSERT_LT(enemy->id(), player->id());

    connect_floor_show();
    // The constructor emptied this hook, so it is set only if connect_floor_show has filled it.
    ASSERT_TRUE(saved_battle_hooks().present_restored);
    facade->calls.clear();
    facade->units.clear();
    saved_battle_hooks().present_restored(*system, {});

    // Units come first, by number, and the item and the trap follow, although the trap's number is
    // not the only thing that would put it last: it was also appended last.
    EXPECT_THAT(facade->units, ElementsAre(enemy->id(), player->id(), item->id(), trap->id()));
    EXPECT_EQ(std::ranges::count(facade->calls, "set_player_actor"), 1);
    EXPECT_EQ(std::ranges::count(facade->calls, "front_driver"), 1) << "the actors join the stage's first container";
    EXPECT_EQ(std::ranges::count(facade->calls, "driver"), 1) << "the player's cockpit is refreshed after them";
    EXPECT_EQ(std::ranges::count(facade->calls, "update_tp"), 1);
}

// The mark that the player's condition shows on its actor before the save shows again behind the cockpit refresh.
TEST_F(FloorShow, ThePlayersConditionMarksShowAgain) {
    store.data.put_table(
        info::condition_table,
        {{.id = turn::condition(4), .flags = info::condition_flags_t({info::condition_flag_t::shows_mark_2})}});
    // The condition entry below holds pointers to these two records, so they are static and
    // outlive the player that carries it.
    static const info::conditioninf_t origin{.id = turn::condition(4)};
    static const info::passiveinf_t marked{.id = turn::condition(4), .kind = 1};
    const auto player = unit::make_player_unit(params(hero, {3, 4}, unit::type_bit::player));
    system->add_unit(player);
    present_restored_floor(*system, {});
    // This first pass is the control: it shows that the mark seen later comes from the condition
    // and not from the restored player itself.
    EXPECT_TRUE(facade->passives.empty()) << "no condition, no mark";

    player->conditions_for_update().push_back({marked.kind, {marked.id, 1, &marked}, &origin, 1.0});
    // The entry was pushed straight into the player's list, so whatever the player has cached from
    // before it has to be dropped by hand.
    player->clear_caches();
    present_restored_floor(*system, {});
    // The kind of mark follows from the shows_mark_2 flag in the condition table.
    EXPECT_THAT(facade->passives, ElementsAre(std::pair{player->id(), turn::passive_mark::mark_2}));
}

TEST_F(FloorShow, AFloorWithoutUnitsStillShowsItsObjects) {
    system->append_floor_object(unit::make_litem(system.get(), 0x02000009, info::find_unitinf(herb), {6, 5},
                                                 {.id = herb, .info = info::find_unitinf(herb), .stack = 1}));
    present_restored_floor(*system, {});
    EXPECT_THAT(facade->units, ElementsAre(0x02000009));
    EXPECT_EQ(std::ranges::count(facade->calls, "set_player_actor"), 0);
    EXPECT_EQ(std::ranges::count(facade->calls, "update_tp"), 0) << "no player, no cockpit";
}

TEST_F(FloorShow, ATrapThatHidesUntilItIsFoundFadesAsItJoins) {
    connect_floor_show();
    const auto hidden = unit::make_ltrap(system.get(), 0x0300000A, info::find_unitinf(snare), {2, 2}, true,
                                         unit::ltrap_t::no_remaining, 1);
    const auto found = unit::make_ltrap(system.get(), 0x0300000B, info::find_unitinf(snare), {3, 2}, true,
                                        unit::ltrap_t::no_remaining, 1);
    // Apart from number and cell, this is all that sets the found trap apart from the hidden one.
    // Fading needs both this flag and hidden_until_triggered in the record: the found trap lacks
    // the first, the plain one the second.
    found->ext = false;
    const auto plain = unit::make_ltrap(system.get(), 0x0300000C, info::find_unitinf(pit), {4, 2}, true,
                                        unit::ltrap_t::no_remaining, 1);
    const auto ignitions = [&](unit::ltrap_t& trap) {
        // Cleared for each trap, so that the count covers one actor alone.
        facade->calls.clear();
        static_cast<void>(add_lower_actor(*system, trap, 0));
        return std::ranges::count(facade->calls, "ignite_actor");
    };
    EXPECT_EQ(ignitions(*hidden), 1);
    EXPECT_EQ(ignitions(*found), 0) << "a trap already found stays in sight";
    EXPECT_EQ(ignitions(*plain), 0) << "a trap that never hides is seen from the start";
}

TEST_F(FloorShow, ThePlayersPickUpLineNamesThePlayerAndTakesTheActorAway) {
    store.data.put_document(u"btText", R"({"1": {"10": "Mira"}, "2": {"9": "<unit> picked up <item>."}})");
    // The player stands on the item's own cell, (6, 5).
    system->add_unit(unit::make_player_unit(params(hero, {6, 5}, unit::type_bit::player)));
    const auto item = unit::make_litem(system.get(), 0x02000009, info::find_unitinf(herb), {6, 5},
                                       {.id = herb, .info = info::find_unitinf(herb), .stack = 1});
    system->append_floor_object(item);
    facade->calls.clear();
    std::vector<log_line_t> lines;
    const step_result_t picked = pick_up_floor_item(*system, *item, lines);
    ASSERT_GE(picked.index, 0);
    ASSERT_EQ(lines.size(), 1u);
    // The player's name replaces the unit tag and is wrapped in a colour mark. The check stops
    // before the item, because the document above holds no name for it.
    EXPECT_TRUE(lines.front().text.starts_with(u"[80ffff]Mira[] picked up ")) << os::to_utf8(lines.front().text);
    EXPECT_EQ(std::ranges::count(facade->calls, "erase_actor"), 1);
}

} // namespace
} // namespace velmora::battle
