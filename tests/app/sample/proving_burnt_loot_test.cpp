// Mira's ember sweep sets light to what the foe ahead carries: one of the rat's things that catch fire burns, the log
// tells who lost what, and it burns up as a picture over the rat's cell while the sweep plays.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/value_orders.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "core/node/advancer.h"
#include "data/tables/unit.h"
#include "interface/hud/popups.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// Burns one of the things that the foe ahead carries.
constexpr std::int32_t ember_sweep = 0x100016C0;
constexpr std::int32_t tinder = 0x02000002;

class ProvingBurntLoot : public cellars_fixture_t {
protected:
    ProvingBurntLoot() : cellars_fixture_t("proving_burnt_loot", ground_t::proving) {}

    /// Whether a picture pops up over a cell now.
    [[nodiscard]] static bool something_pops() {
        bool found = false;
        scene().advancers().for_each([&found](advancer::node_t& node) {
            const auto* pop = dynamic_cast<const Interface::POP_ANY::pop_any_t*>(&node);
            found = found || (pop != nullptr && pop->shape() != nullptr);
        });
        return found;
    }
};

TEST_F(ProvingBurntLoot, WhatTheRatCarriesBurnsUpOverItsCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    mira()->dir = 4;
    const auto rat = loaded_rat_below();
    ASSERT_TRUE(rat);
    // Only what catches fire burns: the rat carries tinder.
    rat->record_for_update().carried = {
        data::make_item_view(*info::find_unitinf(tinder), data::identification_t::identified)};
    const math::point_t cell = rat->position();
    game->frames(30);
    ASSERT_FALSE(something_pops());

    const auto action = resolve_use(*mira(), ember_sweep, true);
    ASSERT_TRUE(action);
    EXPECT_TRUE(rat->record_view().carried.empty()) << "the tinder burns";
    const auto burning = std::ranges::count_if(action->suborders, [&](const auto& suborder) {
        const auto* burn = dynamic_cast<const battle::act::burn_item_t<3>*>(suborder.get());
        return burn != nullptr && burn->item == tinder && burn->cell == cell;
    });
    EXPECT_EQ(burning, 1) << "it burns over the rat's cell, before the sweep's strikes";
    bool popped = false;
    for (int frame = 0; frame < 300 && !popped; ++frame) {
        game->frames();
        popped = something_pops();
    }
    EXPECT_TRUE(popped) << "the tinder burns up as a picture on the screen";
    shot("the_rats_tinder_burns");
    EXPECT_TRUE(wait_until([] { return stage().driver()->empty() && stage().front_driver()->empty(); }, 900))
        << "the stage plays the sweep out";
    EXPECT_THAT(log_text(), testing::HasSubstr("Rat[] loses 1 of")) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("to the flames.")) << log_text();
}

} // namespace
} // namespace test
