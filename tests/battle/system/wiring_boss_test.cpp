#include "battle/support/act_facade.h"
#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_boss.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

constexpr std::int32_t crab = 0x100;
constexpr std::int32_t hero = 0x101;

class WiringBoss : public testing::Test {
protected:
    WiringBoss() {
        store.data.put_table(info::unit_table,
                             {{.id = crab, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20}}},
                              {.id = hero, .kind = info::unit_kind_t::unit, .size = 1}});
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        floor_maker_hooks() = {};
        system = pre_shared::make<system_t>(false, true);
        connect_boss();
    }
    ~WiringBoss() override {
        system.reset();
        scene_hooks() = {};
    }

    [[nodiscard]] std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, bool elite, bool special) {
        return make_enemy(*system,
                          {.record = info::find_unitinf(crab), .position = at, .elite = elite, .special = special})
            .object;
    }
    [[nodiscard]] bool pending(const unit::unit_t& unit) { return scene_hooks().unit_pending(*system, unit); }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

// Every enemy keeps a reserved win waiting while it stands, whatever its rank; the player's side never does. Only a key
// enemy is one whose entrance the floor waits for.
TEST_F(WiringBoss, EveryEnemyKeepsTheWinWaitingAndAKeyEnemyHasAnEntrance) {
    const auto common = enemy({1, 1}, false, false);
    const auto key = enemy({2, 1}, true, false);
    const auto special = enemy({3, 1}, false, true);
    ASSERT_TRUE(common && key && special);
    EXPECT_EQ(pending_flags(*common), 1);
    EXPECT_EQ(pending_flags(*key), 2);
    EXPECT_EQ(pending_flags(*special), 0x0C);
    EXPECT_TRUE(pending(*common));
    EXPECT_TRUE(pending(*key));
    EXPECT_TRUE(pending(*special));
    EXPECT_THAT(system->pending_units, ElementsAre(key));

    std::int32_t serial = 40;
    const auto player = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    EXPECT_FALSE(pending(*player));
    player->type |= unit::type_bit::field_companion;
    EXPECT_FALSE(pending(*player)) << "a companion standing on the floor";
}

} // namespace
} // namespace velmora::battle
