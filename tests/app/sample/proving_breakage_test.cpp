// What becomes of breakable things when they land on the proving ground, whose tuning lets every landing break some
// and weighs only a breakage of three: a honey jar thrown down an empty line breaks where it comes down, and of a
// stack of honey cakes that a rat scatters out of Mira's bag three cakes break, or the whole stack when it holds fewer.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t honey_cake = 0x02000004;
/// A jar of honey, made to be thrown, that breaks as the cakes do.
constexpr std::int32_t honey_jar = 0x05000B20;
/// A rat's blow that bursts the bag open: every loose thing in it tumbles out round Mira.
constexpr gameid::SKILL_ID scatter = 0x10000304;

class ProvingBreakage : public cellars_fixture_t {
protected:
    ProvingBreakage() : cellars_fixture_t("proving_breakage", ground_t::proving) {}

    /// Mira's bag holds nothing but a stack of honey cakes.
    static void bag_of_cakes(std::int32_t stack) {
        auto& bag = data::edit_item_list(data::item_container_t::items).records;
        bag.clear();
        bag.push_back({.id = honey_cake, .info = info::find_unitinf(honey_cake), .stack = stack});
    }

    /// How many things of the id lie on the floor, counted by their stacks.
    [[nodiscard]] static std::int32_t lying(std::int32_t id) {
        std::int32_t count = 0;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            count += item && item->item.id == id ? std::max(item->item.stack, 1) : 0;
        }
        return count;
    }
};

// A honey jar thrown down an empty line comes down on the first cell ahead of Mira and breaks there: it leaves the
// bag and lies nowhere.
TEST_F(ProvingBreakage, AThrownHoneyJarBreaksWhereItComesDown) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_above_open_column(5));
    wait_for_turn();
    data::edit_item_list(data::item_container_t::items).records.clear();
    game->lua("_DAT_MakeItem(" + std::to_string(honey_jar) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_EQ(data::item_list(data::item_container_t::items).records.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(honey_jar));
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Honey Jar"));
    EXPECT_THAT(log_text(), testing::ContainsRegex("Honey Jar.* breaks\\."));
    EXPECT_TRUE(data::item_list(data::item_container_t::items).records.empty());
    EXPECT_EQ(lying(honey_jar), 0) << log_text();
    shot("jar_broken");
}

// Scattered out of the bag, a stack of five loses three cakes and two lie on the floor; a stack of two loses both.
TEST_F(ProvingBreakage, AScatteredStackLosesThreeCakesOrAllItHolds) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    for (const auto& [stack, left] : {std::tuple{5, 2}, std::tuple{2, 0}}) {
        SCOPED_TRACE(stack);
        clear_enemies();
        std::vector<math::point_t> cells;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            if (item && item->item.id == honey_cake) {
                cells.push_back(item->position());
            }
        }
        for (const math::point_t cell : cells) {
            clear_cell(cell);
        }
        ASSERT_EQ(lying(honey_cake), 0);
        bag_of_cakes(stack);
        const auto rat_unit = rat_ahead(1);
        ASSERT_TRUE(rat_unit);
        rat_unit->dir = 0;
        ASSERT_TRUE(resolve_use(*rat_unit, scatter));
        game->frames(120);
        EXPECT_TRUE(data::item_list(data::item_container_t::items).records.empty()) << "the bag is empty";
        EXPECT_EQ(lying(honey_cake), left) << log_text();
        shot("scattered_" + std::to_string(stack));
    }
}

} // namespace
} // namespace test
