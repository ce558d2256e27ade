/*
 * Checks how a unit marked as defeated during a use is settled, first by calling settle_use_defeat
 * with recording handlers, then through the settle_defeat hook that connect_use_defeats installs.
 * A request carries pointers to the test's own doa and reason, so the mark is read from one local
 * variable and the removal kind comes back in the other. The hook tables are shared between tests,
 * so the fixture empties the unit and use hooks on both sides of a test, and the tests that fill
 * ai::defeat_hooks clear those themselves.
 */
#include "battle/system/wiring_use_defeat.h"

#include "battle/act/action.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/use_time.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/level.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::battle {
namespace {

using info::unit_kind_t;

// Only slime is given a number and the rest count up from it: sleeper 0x101, hero 0x102, fox
// 0x103. The fixture's table holds the first two, so a test that needs hero or fox puts its own
// unit table first.
enum : std::int32_t { slime = 0x100, sleeper, hero, fox };

/// A slime and a unit whose record keeps it knocked out rather than killed, with handlers that record their calls.
class UseDefeat : public testing::Test {
protected:
    UseDefeat() {
        // Apart from their ids the two records differ only in knocked_out_not_killed, so a
        // different outcome for the sleeper comes from that flag.
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = sleeper,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 5, 5, 5}},
              .flags = {info::unit_flag_t::knocked_out_not_killed}}});
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
        // Each handler appends a word and a space, so comparing one string checks which handlers
        // ran, how often and in what order.
        handlers.hide = [this](unit::unit_t&) { calls += "hide "; };
        handlers.player = [this](unit::unit_t&) { calls += "player "; };
        handlers.companion = [this](unit::unit_t&) { calls += "companion "; };
        handlers.other = [this](unit::unit_t&, std::int32_t kind) { calls += "other" + std::to_string(kind) + " "; };
    }
    ~UseDefeat() override {
        // The connected hook gets no registry from its caller, so what it remembers of settled
        // units would outlast the test if it were not dropped here.
        forget_use_defeats();
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
    }

    // The record is looked up at the call, so race must already be in the unit table.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race) {
        return unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), {1, 1}, 2,
                                                               0x100, {1, 2, 3, 4}, nullptr),
                                     true, 1);
    }

    test::log_capture_t log;
    test::fresh_store_t store;
    std::int32_t serial = 1;
    ai::defeat_registry_t registry;
    ai::defeat_handlers_t handlers;
    std::string calls;
};

TEST_F(UseDefeat, TheRemovalKindFollowsTheMarkerTheForceAndTheReference) {
    const auto slime_unit = enemy(slime);
    const auto sleeper_unit = enemy(sleeper);
    struct row_t {
        std::int32_t doa;
        bool forced;
        bool referenced;
        bool record_forces;
        std::int32_t kind;
    };
    // The first row sets everything and still gets 6, so the outright mark outweighs force and
    // reference. With doa 1, force from the request or from the sleeper's record gives 5, a
    // reference alone gives 2, and none of them gives 0.
    for (const row_t row :
         {row_t{ai::defeated_outright, true, true, true, 6}, row_t{1, true, false, false, 5},
          row_t{1, false, false, true, 5}, row_t{1, false, true, false, 2}, row_t{1, false, false, false, 0}}) {
        // Both targets come back in later rows, and a registry that already knew them would treat
        // them as handled, so each row starts with an empty one.
        ai::defeat_registry_t fresh;
        std::int32_t doa = row.doa;
        std::int32_t reason = -1;
        const auto& target = row.record_forces ? sleeper_unit : slime_unit;
        logic::defeat_request_t request{
            nullptr, &doa, &reason, nullptr, target.get(), row.forced, row.referenced ? slime_unit : nullptr};
        EXPECT_TRUE(settle_use_defeat(request, fresh, handlers));
        EXPECT_EQ(reason, row.kind) << row.doa << " " << row.forced << " " << row.referenced;
        // Stops the test on a wrong size, because front() on an empty container is undefined.
        ASSERT_EQ(fresh.defeated.size(), 1u);
        EXPECT_EQ(fresh.defeated.front().get(), target.get());
    }
}

TEST_F(UseDefeat, AnUnmarkedUnitIsLeftAndAMarkedOneIsHandledOncePerUse) {
    const auto slime_unit = enemy(slime);
    std::int32_t doa = 0;
    std::int32_t reason = -1;
    // The request holds the address of doa, so the later assignment to doa changes what this same
    // request reports.
    logic::defeat_request_t request{nullptr, &doa, &reason, nullptr, slime_unit.get(), false, nullptr};
    EXPECT_FALSE(settle_use_defeat(request, registry, handlers));
    // No removal kind expected in these tests is -1, so finding it again shows that reason was not
    // written.
    EXPECT_EQ(reason, -1);
    EXPECT_EQ(calls, "");

    doa = ai::defeated_outright;
    EXPECT_TRUE(settle_use_defeat(request, registry, handlers));
    EXPECT_TRUE(settle_use_defeat(request, registry, handlers));
    // The first settling runs hide and then other with kind 6. The second finds the unit in the
    // registry and runs hide alone, yet still returns true, so hiding is repeated while the defeat
    // itself is handled once.
    EXPECT_EQ(calls, "hide other6 hide ");
}

TEST_F(UseDefeat, TheConnectedHookTakesTheMarkedUnitOffTheBattle) {
    const auto slime_unit = enemy(slime);
    std::vector<gameid::UNIT_ID> removed;
    // These hooks are set before connect_use_defeats and have to survive it, since the connected
    // settling is expected to call remove_battle_unit.
    logic::use_hooks().battle_units = [&](const unit::unit_t&) {
        return std::vector<std::shared_ptr<unit::unit_t>>{slime_unit};
    };
    logic::use_hooks().remove_battle_unit = [&](const unit::unit_t&, gameid::UNIT_ID id) { removed.push_back(id); };
    connect_use_defeats();
    std::int32_t doa = ai::defeated_outright;
    std::int32_t reason = -1;
    logic::defeat_request_t request{nullptr, &doa, &reason, nullptr, slime_unit.get(), false, nullptr};
    EXPECT_TRUE(logic::use_hooks().settle_defeat(request));
    EXPECT_EQ(reason, 6);
    // Comparing the whole list also proves that the unit was removed just once.
    EXPECT_EQ(removed, std::vector<gameid::UNIT_ID>{slime_unit->id()});
}

TEST_F(UseDefeat, APlainDefeatInAUseGivesTheKillerItsExperienceAndAForcedOneNone) {
    // A slime of level 1 is worth 11; the player who killed it takes half: 5.
    store.data.put_table(info::unit_table,
                         {{.id = slime,
                           .kind = unit_kind_t::unit,
                           .size = 1,
                           .unit = {.growth_base = {30, 5, 5, 5}, .base_experience = 10}},
                          {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}}});
    store.data.put_table(info::level_table, {{0, 0}, {1, 0}, {2, 1000}});
    const auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
    // The fixture does not reset these hooks. This drops what an earlier test may have left, and
    // the clearing at the end matters as much, since the field hook refers to this test's local
    // player.
    ai::defeat_hooks() = {};
    ai::defeat_hooks().field = [&player] { return ai::award_field_t{player.get(), nullptr}; };
    connect_use_defeats();
    // The stored experience carries over between the rounds. The plain defeat brings it to 5 (11 /
    // 2, rounded down) and the forced one must leave it there, so the second 5 means that nothing
    // was gained; another award would make it 10.
    for (const auto& [forced, experience] : {std::pair{false, 5}, std::pair{true, 5}}) {
        const auto slime_unit = enemy(slime);
        logic::use_hooks().battle_units = [&](const unit::unit_t&) {
            return std::vector<std::shared_ptr<unit::unit_t>>{slime_unit};
        };
        auto order = std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
        std::int32_t doa = 1;
        std::int32_t reason = -1;
        logic::defeat_request_t request{order.get(), &doa, &reason, player.get(), slime_unit.get(), forced, nullptr};
        EXPECT_TRUE(logic::use_hooks().settle_defeat(request));
        EXPECT_EQ(reason, forced ? 5 : 0);
        EXPECT_EQ(data::pc_level_record().experience, experience) << (forced ? "forced" : "plain");
    }
    ai::defeat_hooks() = {};
}

TEST_F(UseDefeat, ACompanionThatFallsInAUseLiftsTheDarknessWhenItHoldsPassive131) {
    // One id names both the passive and the condition, so the condition given to the companion
    // finds its record in either table.
    constexpr gameid::CONDITION_ID darkening = 0x24000032;
    info::passiveinf_t lifts_darkness;
    lifts_darkness.id = darkening;
    lifts_darkness.serial = 1;
    lifts_darkness.kind = 131;
    store.data.put_table(info::passive_table, {lifts_darkness});
    store.data.put_table(info::condition_table, {{.id = darkening}});
    store.data.put_table(info::unit_table, {{.id = fox, .kind = unit_kind_t::unit, .size = 1}});
    std::int32_t darkened = 0;
    ai::defeat_hooks() = {};
    ai::defeat_hooks().darkness_suborders = [&darkened](act::action_t&) { ++darkened; };
    connect_use_defeats();
    // The round without the passive comes first because the counter is not reset: it must stay 0
    // and then reach 1. In the reverse order the second check would see the 1 left by the first.
    for (const bool holds : {false, true}) {
        const auto companion = unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {3, 4}, 6, 2, {5, 6, 7, 8}, nullptr),
            {}, 0x10000123);
        if (holds) {
            // The condition keeps a pointer to this record, so the passive table must not be put
            // again while the companion holds it.
            const info::passiveinf_t* record = &info::passive_table.equal_range(darkening).front();
            companion->conditions_for_update().push_back(
                {record->kind, {darkening, 1, record}, info::find_conditioninf(darkening), 5});
        }
        logic::use_hooks().battle_units = [&](const unit::unit_t&) {
            return std::vector<std::shared_ptr<unit::unit_t>>{companion};
        };
        auto order = std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
        std::int32_t doa = 1;
        std::int32_t reason = -1;
        // No killer is named here, unlike in the experience test: the darkness is lifted on
        // account of the fallen companion alone.
        logic::defeat_request_t request{order.get(), &doa, &reason, nullptr, companion.get(), false, nullptr};
        EXPECT_TRUE(logic::use_hooks().settle_defeat(request));
        EXPECT_EQ(darkened, holds ? 1 : 0);
    }
    ai::defeat_hooks() = {};
}

} // namespace
} // namespace velmora::battle
