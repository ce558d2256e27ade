// What lies on the cellars' floors, played with the keys a player presses: a fallen rat's bread and Mira's bag.
// FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

class CellarFloorItems : public cellars_fixture_t {
protected:
    CellarFloorItems() : cellars_fixture_t("cellar_items") {}

    [[nodiscard]] static std::size_t bag_size() {
        return data::item_list(data::item_container_t::items).records.size();
    }
};

TEST_F(CellarFloorItems, AFallenRatLeavesItsBreadAndMiraPicksItUp) {
    go_down();
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t below = south_of_mira();
    const auto found = loaded_rat_below();
    ASSERT_TRUE(found);
    const std::size_t bag = bag_size();

    game->key("Return");
    game->frames(150);
    shot("dropped");
    EXPECT_FALSE(scene().units().contains(found->id())) << "the rat has fallen";
    const auto dropped = items_at(below);
    ASSERT_EQ(dropped.size(), 1U) << "the loaf lies where the rat fell";
    EXPECT_EQ(dropped.front()->item.id, bread);

    step_south();
    shot("picked");
    EXPECT_EQ(mira()->position(), below);
    EXPECT_THAT(items_at(below), testing::IsEmpty());
    EXPECT_EQ(bag_size(), bag + 1);
}

} // namespace
} // namespace test
