#include "battle/support/act_facade.h"
#include "battle/system/registry.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "foundation/util/grid.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

constexpr std::int32_t wisp = 0x140;

/// A battle whose companions come as the floor run makes them: the walks of its unit registry must follow their
/// acting order, whatever their ids.
class ActingOrderRegistry : public testing::Test {
protected:
    ActingOrderRegistry() {
        store.data.put_table(info::unit_table, {{.id = wisp, .kind = info::unit_kind_t::unit, .size = 1}});
        unit::unit_hooks() = {};
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
    }
    ~ActingOrderRegistry() override {
        system.reset();
        scene_hooks() = {};
    }

    /// A companion with the next id and the key given, on the floor but not yet entered in the order.
    std::shared_ptr<unit::valet_unit_t> made(unit::order_key_t key) {
        auto valet =
            unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(wisp), {3, 3}, 0,
                                                            unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                                  key, 0);
        system->add_unit(valet);
        return valet;
    }

    [[nodiscard]] std::vector<gameid::UNIT_ID> walked() {
        std::vector<gameid::UNIT_ID> ids;
        collect_live_unit_ids(system->registry, ids);
        return ids;
    }

    test::log_capture_t log;
    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::int32_t serial = 1;
};

// A restore enters its companions by their saved keys: the one saved in the tied group comes after the others,
// though it was made first, and the registry walks them so.
TEST_F(ActingOrderRegistry, TheWalksFollowTheKeysOfARestoreNotTheIds) {
    const auto called = made({0, true});
    const auto first = made({1, false});
    const auto second = made({2, false});
    std::vector<std::shared_ptr<unit::valet_unit_t>> restored{called, first, second};
    system->enlist_valets(restored);
    EXPECT_THAT(walked(), ElementsAre(first->id(), second->id(), called->id()));
    EXPECT_EQ(system->registry.key_of(called->id()), called->order_key);
}

// A companion that joins takes the place after the highest there is, in the group its devil flag names: after the
// first companion has gone, a newcomer does not take its free place ahead of the one who stayed.
TEST_F(ActingOrderRegistry, ANewcomerGoesAfterTheHighestKey) {
    EXPECT_EQ(system->new_valet_key(false), (unit::order_key_t{0, false}));
    EXPECT_EQ(system->new_valet_key(true), (unit::order_key_t{0, true}));
    auto gone = made(system->new_valet_key(false));
    system->enlist_valet(gone);
    const auto stayed = made(system->new_valet_key(false));
    system->enlist_valet(stayed);
    system->remove_unit(gone->id());
    gone.reset();
    EXPECT_THAT(walked(), ElementsAre(stayed->id()));

    const auto devil = made(system->new_valet_key(true));
    system->enlist_valet(devil);
    const auto newcomer = made(system->new_valet_key(false));
    system->enlist_valet(newcomer);
    EXPECT_EQ(newcomer->order_key, (unit::order_key_t{3, false}));
    EXPECT_THAT(walked(), ElementsAre(stayed->id(), newcomer->id(), devil->id()));
}

} // namespace
} // namespace velmora::battle
