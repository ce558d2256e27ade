/*
 * Checks the callbacks that a floor run hands to the presentation: the swap and removal steps, the
 * exchange log line, the closer and the hold extender. The fixture makes a system whose facade
 * records what it is asked to show, then a run on that system. A step is made with a unit number
 * and the run, is given a driver to queue on, and takes effect when the facade is drained. Steps
 * refer to the run weakly, so they must also cope with a run that has ended.
 */
#include "battle/act/records.h"
#include "battle/support/act_facade.h"
#include "battle/system/main.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/keys/key_config.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

constexpr std::int32_t herb = 0x06000001;
constexpr std::int32_t stone = 0x06000002;
constexpr std::int32_t hero = 10;
constexpr std::int32_t beast = 0x100;

class RunCallbacks : public testing::Test {
protected:
    RunCallbacks() {
        store.data.put_table(info::unit_table, {{.id = herb, .kind = info::unit_kind_t::consumable},
                                                {.id = stone, .kind = info::unit_kind_t::consumable},
                                                {.id = hero, .kind = info::unit_kind_t::unit, .size = 1},
                                                {.id = beast, .kind = info::unit_kind_t::unit, .size = 1}});
        // The key configuration is one instance for the whole program. It is reset here and again
        // in the destructor, so no test sees the keys of another.
        data::KEYCFG::reset_instance();
        data::KEYCFG::instance().assign(data::KEYCFG::make_default());
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        // The system owns the facade; the fixture keeps a plain pointer to it, good only as long
        // as the system lives.
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<test::act_facade_t>();
            facade = made.get();
            return made;
        };
        run_callback_hooks() = {};
        system = pre_shared::make<system_t>(false, true);
        run = make_main(*system);
    }
    ~RunCallbacks() override {
        // The run was made on a reference to the system, so it has to be released first.
        run.reset();
        system.reset();
        scene_hooks() = {};
        run_callback_hooks() = {};
        data::KEYCFG::reset_instance();
    }

    static data::item_record_t item(std::int32_t id) {
        data::item_record_t record;
        record.id = id;
        record.info = info::find_unitinf(id);
        record.stack = 1;
        return record;
    }

    /// A unit of the floor with the given type word, on a cell of its own.
    gameid::UNIT_ID add(std::int32_t race, std::uint32_t type) {
        const math::point_t cell{static_cast<std::int32_t>(system->units().size()), 0};
        auto params = unit::unit_params_t::make(system.get(), system->unit_serial(), info::find_unitinf(race), cell, 4,
                                                type, {1, 2, 3, 4}, nullptr);
        std::shared_ptr<unit::unit_t> made;
        // The player bit alone decides which kind of unit is made; every other type word gives an
        // enemy.
        if ((type & unit::type_bit::player) != 0) {
            made = unit::make_player_unit(std::move(params));
        } else {
            made = unit::make_enemy_unit(std::move(params), true, 1);
        }
        system->add_unit(made);
        return made->id();
    }

    test::fresh_store_t store;
    test::act_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
    std::shared_ptr<main_t> run;
};

// The numbers here are bare unit numbers and no such units stand on the floor. 15 is outside the
// pair and brings nobody; the step of 10 brings 20 and the step of 20 brings 10.
TEST_F(RunCallbacks, TheSwapStepBringsOnlyThePartnerOfThePair) {
    std::vector<gameid::UNIT_ID> brought;
    run_callback_hooks().add_unit_near_player_later = [&](system_t&, gameid::UNIT_ID unit) { brought.push_back(unit); };
    const auto driver = facade->driver();
    make_unit_swap_step(15, run)(driver);
    facade->drain();
    EXPECT_TRUE(brought.empty());
    make_unit_swap_step(10, run)(driver);
    make_unit_swap_step(20, run)(driver);
    facade->drain();
    EXPECT_THAT(brought, testing::ElementsAre(20, 10));
}

// The removal step leaves the acting player and the player that the floor answers now, and takes every other unit
// with the player bit off the floor and its actor off the stage, when the presentation reaches it.
TEST_F(RunCallbacks, TheRemovalStepLeavesOnlyTheActingPlayer) {
    const gameid::UNIT_ID current = add(hero, unit::type_bit::player);
    const gameid::UNIT_ID acting = add(hero, unit::type_bit::player);
    const gameid::UNIT_ID stale = add(hero, unit::type_bit::player);
    // This type word lacks the player bit, so the foe must survive the removal.
    const gameid::UNIT_ID foe = add(beast, 1u << 8);
    // Makes this unit the player that the floor answers, which protects it even though the step
    // names another one as acting.
    system->cache_player(std::dynamic_pointer_cast<unit::player_unit_t>(system->find_unit(current)));

    // The half second wait goes in front of the step, which leaves a moment in which the step is
    // queued but has not run.
    make_actor_removal_step(acting, run)(facade->driver()->push(facade->wait_time(0.5)));
    EXPECT_TRUE(system->find_unit(stale)) << "nothing goes before the presentation reaches the step";
    ASSERT_TRUE(facade->drain());
    EXPECT_TRUE(system->find_unit(current));
    EXPECT_TRUE(system->find_unit(acting));
    EXPECT_TRUE(system->find_unit(foe));
    EXPECT_FALSE(system->find_unit(stale));
    EXPECT_THAT(facade->shown, testing::Contains(testing::StartsWith("erase_actor " + std::to_string(stale))));
    EXPECT_THAT(facade->shown,
                testing::Not(testing::Contains(testing::StartsWith("erase_actor " + std::to_string(acting)))));

    // Once the floor run has gone, the step does nothing.
    const gameid::UNIT_ID late = add(hero, unit::type_bit::player);
    // An empty weak pointer behaves like one whose run has been destroyed: locking it gives null.
    make_actor_removal_step(acting, std::weak_ptr<main_t>())(facade->driver());
    ASSERT_TRUE(facade->drain());
    EXPECT_TRUE(system->find_unit(late));
}

TEST_F(RunCallbacks, TheExchangeLineNeedsItsText) {
    act::suborder_list_t suborders;
    // The store has no btText yet, so no line is added, not even a blank one.
    make_exchange_log_line(item(herb), item(stone))(suborders);
    EXPECT_TRUE(suborders.empty());

    store.data.put_document(u"btText", R"({"2": {"106": "<item> for <item2>"}})");
    make_exchange_log_line(item(herb), item(stone))(suborders);
    ASSERT_EQ(suborders.size(), 1u);
    const auto* line = dynamic_cast<const act::log_line_t*>(suborders.front().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, 4);
    // The pattern fixes the tags around both items and the word between them. The names are left
    // open, since the table above gives the items none.
    EXPECT_THAT(std::string(line->text.begin(), line->text.end()),
                testing::MatchesRegex(R"(\[ffff40\].*\[\] for \[ffff40\].*\[\])"));
}

TEST_F(RunCallbacks, TheCloserAndTheHoldDoNothingWithoutARun) {
    const std::weak_ptr<main_t> ended;
    const auto close = make_floor_run_closer(ended);
    const auto hold = make_hold_extender(ended, 0.625);
    // Both calls only have to return quietly: the weak pointer has no run behind it to close or to
    // extend.
    close();
    hold();
    EXPECT_TRUE(accept_all_filter()(0xFFFFFFFFu));
}

} // namespace
} // namespace velmora::battle
