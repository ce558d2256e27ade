#include "battle/system/wiring_use_defeat.h"

#include "battle/ai/use_time.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::battle {
namespace {

using info::unit_kind_t;

enum : std::int32_t { slime = 0x100, sleeper };

/// A slime and a unit whose record keeps it knocked out rather than killed, with handlers that record their calls.
class UseDefeat : public testing::Test {
protected:
    UseDefeat() {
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
        handlers.hide = [this](unit::unit_t&) { calls += "hide "; };
        handlers.player = [this](unit::unit_t&) { calls += "player "; };
        handlers.companion = [this](unit::unit_t&) { calls += "companion "; };
        handlers.other = [this](unit::unit_t&, std::int32_t kind) { calls += "other" + std::to_string(kind) + " "; };
    }
    ~UseDefeat() override {
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
    }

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
    for (const row_t row :
         {row_t{ai::defeated_outright, true, true, true, 6}, row_t{1, true, false, false, 5},
          row_t{1, false, false, true, 5}, row_t{1, false, true, false, 2}, row_t{1, false, false, false, 0}}) {
        ai::defeat_registry_t fresh;
        std::int32_t doa = row.doa;
        std::int32_t reason = -1;
        const auto& target = row.record_forces ? sleeper_unit : slime_unit;
        logic::defeat_request_t request{
            nullptr, &doa, &reason, nullptr, target.get(), row.forced, row.referenced ? slime_unit : nullptr};
        EXPECT_TRUE(settle_use_defeat(request, fresh, handlers));
        EXPECT_EQ(reason, row.kind) << row.doa << " " << row.forced << " " << row.referenced;
        ASSERT_EQ(fresh.defeated.size(), 1u);
        EXPECT_EQ(fresh.defeated.front().get(), target.get());
    }
}

TEST_F(UseDefeat, AnUnmarkedUnitIsLeftAndAMarkedOneIsHandledOncePerUse) {
    const auto slime_unit = enemy(slime);
    std::int32_t doa = 0;
    std::int32_t reason = -1;
    logic::defeat_request_t request{nullptr, &doa, &reason, nullptr, slime_unit.get(), false, nullptr};
    EXPECT_FALSE(settle_use_defeat(request, registry, handlers));
    EXPECT_EQ(reason, -1);
    EXPECT_EQ(calls, "");

    doa = ai::defeated_outright;
    EXPECT_TRUE(settle_use_defeat(request, registry, handlers));
    EXPECT_TRUE(settle_use_defeat(request, registry, handlers));
    EXPECT_EQ(calls, "hide other6 hide ");
}

TEST_F(UseDefeat, TheConnectedHookTakesTheMarkedUnitOffTheBattle) {
    const auto slime_unit = enemy(slime);
    std::vector<gameid::UNIT_ID> removed;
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
    EXPECT_EQ(removed, std::vector<gameid::UNIT_ID>{slime_unit->id()});
}

} // namespace
} // namespace velmora::battle
