// Two things on the cell that Mira steps onto are both dealt with in that step, by their kinds: she picks the lamp
// oil up first, and then the slab under it gives way.

#include "app/sample/cellars_fixture.h"
#include "battle/system/floor_makers.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t lamp_oil = 0x02000002;
/// A hidden slab that hurts whoever steps on it.
constexpr std::int32_t slab = 0x01000002;

class ProvingTwoOnACell : public cellars_fixture_t {
protected:
    ProvingTwoOnACell() : cellars_fixture_t("proving_two_on_a_cell", ground_t::proving) {}
};

TEST_F(ProvingTwoOnACell, TheItemIsTakenBeforeTheTrapUnderItGoesOff) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(2));
    wait_for_turn();
    data::edit_item_list(data::item_container_t::items).records.clear();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(battle::make_floor_object(scene(), info::find_unitinf(slab), below, 0, 0, nullptr, 0));
    data::item_record_t oil = data::make_item_view(*info::find_unitinf(lamp_oil), data::identification_t::identified);
    ASSERT_TRUE(battle::make_floor_item(scene(), info::find_unitinf(lamp_oil), below, 0, oil, nullptr).object);
    game->frames(30);
    const double hp = mira()->hp();

    step_south();
    wait_for_turn();
    ASSERT_EQ(mira()->position(), below);
    const auto& bag = data::item_list(data::item_container_t::items).records;
    EXPECT_TRUE(std::ranges::any_of(bag, [](const auto& item) { return item.id == lamp_oil; })) << "the oil is taken";
    EXPECT_LT(mira()->hp(), hp) << "the slab hurts her";
    const std::string text = log_text();
    const std::size_t taken = text.find("Lamp Oil");
    const std::size_t stepped = text.find("Loose Slab");
    ASSERT_NE(taken, std::string::npos) << text;
    ASSERT_NE(stepped, std::string::npos) << text;
    EXPECT_LT(taken, stepped) << "first the oil, then the slab\n" << text;
    shot("both_dealt_with");
}

} // namespace
} // namespace test
