/*
 * Checks how a battle works out its rewards: amounts scaled by live bosses, youkon, record and
 * kotodama drops, the lift presentation and the pending save point. Each test starts from a fresh
 * store and a new system made current, with one floor record serving as both reward floor and
 * growth floor. The hooks are shared by the whole program, so the fixture sets the ones it needs
 * before it makes the system. The floor's percents are 100 and 0, which takes chance out of the
 * drops that read them.
 */
#include "battle/support/act_facade.h"
#include "battle/system/floor_makers.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_flag_t;
using info::unit_kind_t;
using testing::ElementsAre;

// The last digit matters: the tests expect 271 to be registered under 270, and the kotodama of 285
// and 303 to be decided as for 280 and 300.
enum : std::int32_t {
    ogre = 270, ///< A boss that counts with its family.
    ogre_twin = 271,
    rat = 280,
    fox = 300, ///< Never drops its kotodama by chance.
};

// A kotodama's number is its race's number under a fixed prefix. 0x08100000 is 135266304, so the
// rat's is 135266304 + 280 = 135266584, the key of its word in the btText document below.
constexpr std::int32_t kotodama_of_rat = 0x08100000 | rat;
constexpr std::int32_t kotodama_of_fox = 0x08100000 | fox;

class Rewards : public testing::Test {
protected:
    Rewards() {
        const auto unit = [](std::int32_t id, std::initializer_list<unit_flag_t> flags = {}) {
            info::unitinf_t record{
                .id = id, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}};
            for (const unit_flag_t flag : flags) {
                record.flags.set(flag);
            }
            return record;
        };
        store.data.put_table(info::unit_table, {unit(ogre, {unit_flag_t::counted_by_family}),
                                                unit(ogre_twin, {unit_flag_t::counted_by_family}), unit(rat),
                                                unit(fox, {unit_flag_t::no_kotodama_by_chance})});
        // The boss factor is read once for the program, so every test gives the same one.
        store.data.put_config({{49, std::int32_t{10}},
                               {51, std::int32_t{10}},
                               {52, 2.0},
                               {59, 1.5},
                               {43, 0.9999999},
                               {187, std::int32_t{5}}});
        store.data.put_document(u"btText", R"({"1": {"135266584": "Rat word", "135266604": "Fox word"}})");
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        floor_maker_hooks() = {};
        reward_hooks() = {};
        // The hook hands out the address of the fixture's own floor, so the percents and counts
        // set further down are what the reward rules read.
        reward_hooks().offset_floors = [this](system_t&) {
            return offset_floors_t{.reward = &floor, .growth = &floor};
        };
        reward_hooks().opened_kotodama = [](std::int32_t) { return std::optional<double>{0}; };
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        // The first percent makes an ordinary drop certain, the second makes the alternative drop
        // impossible.
        floor.reward_percents = {100, 0};
        floor.reward_counts = {3, 7};
    }
    // The current pointer is cleared before the system goes, so that it does not name a destroyed
    // one. The reward hooks hold a lambda that captured this fixture and have to go with it.
    ~Rewards() override {
        system_t::set_current(nullptr);
        system.reset();
        scene_hooks() = {};
        reward_hooks() = {};
    }

    // A boss needs two things: the type bit on the unit and its entry in the system's boss list.
    // Without the second, the live boss checks would not find it.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at, bool boss) {
        auto made = make_enemy(*system, {.record = info::find_unitinf(race), .position = at}).object;
        if (made && boss) {
            made->type |= unit::type_bit::boss;
            note_boss(*system, made);
        }
        return made;
    }

    // Declared first, so the tables exist before the constructor makes the system and are
    // destroyed only after it.
    test::fresh_store_t store;
    info::floorinf_t floor;
    std::shared_ptr<system_t> system;
};

TEST_F(Rewards, ALiveBossScalesAllButTheFixedRewards) {
    // Without a boss, entry 51 pays its plain 10. A live boss multiplies it by the 2.0 of entry
    // 52, while entry 49 stays at 10. For the missing id at the end the sum is 1 x 2 x 1.5 = 3.
    EXPECT_EQ(reward_amount(*system, 51), 10);
    const auto boss = enemy(ogre, {2, 2}, true);
    ASSERT_TRUE(boss);
    EXPECT_EQ(reward_amount(*system, 51), 20);
    EXPECT_EQ(reward_amount(*system, 49), 10);
    EXPECT_EQ(turn_reward_amount(*system), 2);
    // Rate index 1 reads btConfig 59: 10 x 2 x 1.5.
    system->rewards.rate_index = 1;
    EXPECT_EQ(reward_amount(*system, 51), 30);
    // A missing id counts as 1.
    EXPECT_EQ(reward_amount(*system, 1234), 3);
}

TEST_F(Rewards, FallenBossesLeaveTheBackOfTheList) {
    const auto first = enemy(ogre, {2, 2}, true);
    const auto second = enemy(ogre_twin, {4, 4}, true);
    ASSERT_TRUE(first && second);
    // The second boss was noted last, so it stands at the back of the list and can leave while the
    // first still lives.
    second->set_hp(0, false);
    EXPECT_TRUE(has_live_boss(*system));
    EXPECT_EQ(system->rewards.bosses.size(), 1u);
    // Half a hit point already counts as fallen, so a test for exactly zero would not be enough.
    first->set_hp(0.5, false);
    EXPECT_FALSE(has_live_boss(*system));
    EXPECT_TRUE(system->rewards.bosses.empty());
}

TEST_F(Rewards, TheYoukonCapStopsEvenACertainDrop) {
    // A count of 4 still leaves room for a drop; the 5 set further down does not.
    data::set_ivalue(data::ivalue::youkon, 4);
    EXPECT_EQ(youkon_drop_kind(*system, false, false), 1);
    EXPECT_EQ(youkon_drop_kind(*system, true, false), 2);
    // The alternative percent is 0.
    EXPECT_EQ(youkon_drop_kind(*system, false, true), 0);
    // Despite its name, this switch lets ordinary drops through while it is true. Once it is
    // false, even the 100 percent roll gives 0.
    system->zako_youkon_canceller = false;
    EXPECT_EQ(youkon_drop_kind(*system, false, false), 0);
    data::set_ivalue(data::ivalue::youkon, 5);
    EXPECT_EQ(youkon_drop_kind(*system, true, false), 0);
}

TEST_F(Rewards, TheRewardFloorGivesItsCounts) {
    // The argument counts from one: 1 reads reward_counts[0] = 3, 2 reads reward_counts[1] = 7,
    // and 0 stands for no reward.
    EXPECT_EQ(reward_floor_value(*system, 0), 0);
    EXPECT_EQ(reward_floor_value(*system, 1), 3);
    EXPECT_EQ(reward_floor_value(*system, 2), 7);
    // With no hook there is no floor to ask, and the value falls back to 1 instead of 7.
    reward_hooks().offset_floors = nullptr;
    EXPECT_EQ(reward_floor_value(*system, 2), 1);
}

TEST_F(Rewards, RecordsStopAtTheCapAndComeSpecialFromTransformedUnits) {
    // Two caps, 3 and 2: the larger counts.
    store.data.put_config({{52, 2.0}, {198, std::int32_t{2}}, {199, std::int32_t{3}}, {201, std::int32_t{2}}});
    const auto plain = enemy(rat, {2, 2}, false);
    EXPECT_EQ(record_drop_kind(*system, rat, plain.get(), false), 1);
    EXPECT_EQ(record_drop_kind(*system, rat, plain.get(), true), 0) << "the alternative percent is 0";
    // A transformed unit gets past the alternative percent of 0 that stopped the same call just
    // above, and its record is the special kind 2.
    plain->type |= unit::type_bit::enemy_transformed;
    EXPECT_EQ(record_drop_kind(*system, rat, plain.get(), true), 2);
    system->switch_6 = false;
    EXPECT_EQ(record_drop_kind(*system, rat, plain.get(), true), 0);
    data::edit_bexp_table()[rat] = 3;
    // The switch goes back on first, so that only the count of 3, equal to the larger cap, can
    // explain the 0.
    system->switch_6 = true;
    EXPECT_EQ(record_drop_kind(*system, rat, plain.get(), true), 0);
    EXPECT_EQ(record_drop_kind(*system, 0, plain.get(), false), 0);
}

TEST_F(Rewards, OnlyTheLastBossOfAFamilyCounts) {
    const auto first = enemy(ogre, {2, 2}, true);
    const auto second = enemy(ogre_twin, {4, 4}, true);
    auto& registry = system->rewards.families[0];
    // The twin still stands, so the first ogre's fall is not the family's last.
    first->set_hp(0, false);
    EXPECT_FALSE(register_last_of_family(*system, registry, *first));
    second->set_hp(0, false);
    EXPECT_TRUE(register_last_of_family(*system, registry, *second));
    // The entry is the family's number 270, although the unit that completed it was 271. That
    // entry is why the first ogre is turned away when it is asked about again.
    EXPECT_THAT(registry, ElementsAre(270));
    EXPECT_FALSE(register_last_of_family(*system, registry, *first));
    // A boss that does not count with its family counts alone; a unit that is no boss never.
    const auto rat_boss = enemy(rat, {6, 6}, true);
    EXPECT_TRUE(register_last_of_family(*system, registry, *rat_boss));
    const auto plain = enemy(rat, {6, 2}, false);
    EXPECT_FALSE(register_last_of_family(*system, registry, *plain));
}

// A key enemy's fall rolls once for each companion of the roster: the last of a family is special for every one of
// those rolls, and a boss of the family that falls after it is no longer the last.
TEST_F(Rewards, TheLastBossOfAFamilyMakesEveryRollOfItsFallSpecial) {
    store.data.put_config({{52, 2.0}, {198, std::int32_t{1}}, {199, std::int32_t{5}}});
    const auto boss = enemy(ogre, {2, 2}, true);
    ASSERT_TRUE(boss);
    boss->set_hp(0, false);
    EXPECT_EQ(record_drop_kind(*system, fox, boss.get(), false), 2);
    EXPECT_EQ(record_drop_kind(*system, rat, boss.get(), false), 2);
    // The twin arrives after its family was completed, so its fall gives only the ordinary kind 1.
    const auto twin = enemy(ogre_twin, {4, 4}, true);
    ASSERT_TRUE(twin);
    twin->set_hp(0, false);
    EXPECT_EQ(record_drop_kind(*system, rat, twin.get(), false), 1);
}

TEST_F(Rewards, AKotodamaThatARaceForbidsTakesItsDrawBack) {
    // This is a copy of the engine, so comparing it later shows whether a draw was kept.
    const auto before = data::dungeon_data().engines.kotodama;
    EXPECT_EQ(kotodama_drop(*system, fox + 3, false), 0);
    EXPECT_EQ(data::dungeon_data().engines.kotodama, before);

    EXPECT_EQ(kotodama_drop(*system, rat + 5, false), kotodama_of_rat);
    EXPECT_NE(data::dungeon_data().engines.kotodama, before);

    // A scripted drop draws nothing and follows its own switch.
    const auto after = data::dungeon_data().engines.kotodama;
    EXPECT_EQ(kotodama_drop(*system, fox, true), kotodama_of_fox);
    // The switch for scripted drops also works the other way round from its name: false stops
    // them.
    system->boss_grab_canceller = false;
    EXPECT_EQ(kotodama_drop(*system, fox, true), 0);
    EXPECT_EQ(data::dungeon_data().engines.kotodama, after);

    // Only an answer of 0 or 1 names a slot.
    reward_hooks().opened_kotodama = [](std::int32_t) { return std::optional<double>{2}; };
    EXPECT_EQ(kotodama_drop(*system, rat, false), 0);
}

TEST_F(Rewards, TheLiftWaitsForItselfAndTheWatchedObjectBeforeItSettles) {
    auto& facade = static_cast<test::act_facade_t&>(system->facade());
    const auto chain = facade.wait_time(0);
    // Making the chain was itself a call on the facade; clearing the list leaves only what the
    // lift asks for.
    facade.calls.clear();
    const auto watched = std::make_shared<int>(0);
    present_lift_and_subside(facade, chain, 0x20000001, watched, 0.5);
    EXPECT_THAT(facade.calls, ElementsAre("launch", "wait_watch", "wait_watch", "wait_time", "subside"));
    facade.calls.clear();
    // Without a chain to hang on, nothing is launched and no wait is queued.
    present_lift_and_subside(facade, nullptr, 0x20000001, watched, 0.5);
    EXPECT_TRUE(facade.calls.empty());
}

TEST_F(Rewards, ASavePointWaitsForTheFloorRunUnlessItIsMadeNow) {
    save_checkpoint(false, false, false);
    EXPECT_TRUE(save_checkpoint_pending());
    // With saving disabled, asking for the save now still clears the request that was waiting.
    system->save_disabled = true;
    save_checkpoint(true, false, false);
    EXPECT_FALSE(save_checkpoint_pending());
}

} // namespace
} // namespace velmora::battle
