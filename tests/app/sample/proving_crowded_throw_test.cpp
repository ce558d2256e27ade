// A throw with no room where it comes down, on the proving ground's first floor: loaves lie on every cell round the
// place that Mira's throw reaches, and the flask falls back at her own feet, the one free cell that is left, where she
// picks it up again.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t lamp_oil = 0x02000002;
/// The proving ground's shield trap: a zone that keeps uses off the unit standing alone on it.
constexpr std::int32_t shield_trap = 0x01000031;
/// How far the first way of throwing reaches down a line, and how far round the cell it comes to a thrown item looks
/// for a cell to land on: every cell of the squares round it up to that distance.
constexpr std::int32_t throw_reach = 8, landing_search = 7;

class ProvingCrowdedThrow : public cellars_fixture_t {
protected:
    ProvingCrowdedThrow() : cellars_fixture_t("proving_crowded_throw", ground_t::proving) {}
};

// Mira stands above a long open column, facing down it, with a rat at the far end of her throw's reach, eight cells
// away, on a shield trap that keeps the throw off it; a loaf lies on every other free cell round the rat, as far as
// the flask's landing looks for room. Thrown at the rat, the flask would come down beside it, where no cell is left:
// it lands on Mira's own cell instead, rather than being lost, and she picks it up.
TEST_F(ProvingCrowdedThrow, AThrowWithNoRoomWhereItLandsFallsAtMirasFeet) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(11));
    wait_for_turn();
    const math::point_t here = mira()->position();
    ASSERT_TRUE(items_at(here).empty());
    const math::point_t far_end{here.x, here.y + throw_reach};
    (void)add_unit_at(shield_trap, far_end);
    ASSERT_TRUE(std::ranges::any_of(scene().floor_objects(), [&](const auto& entry) {
        return entry.object && entry.object->record() && entry.object->record()->id == shield_trap &&
               entry.object->position() == far_end;
    })) << "the shield trap lies at the far end";
    const auto foe = add_unit_at(rat, far_end);
    ASSERT_TRUE(foe);
    const double foe_hp = foe->hp();
    const auto& floor = *scene().floor();
    int laid = 0;
    for (std::int32_t y = far_end.y - landing_search; y <= far_end.y + landing_search; ++y) {
        for (std::int32_t x = far_end.x - landing_search; x <= far_end.x + landing_search; ++x) {
            if (x < 0 || y < 0 || x >= floor.width() || y >= floor.height() || !bare_cell({x, y})) {
                continue;
            }
            game->lua("_DAT_MakeItem(" + std::to_string(bread) + ", 1, 0, 0); assert(_BTL_AddSelectItem(" +
                      std::to_string(x - 2) + ", " + std::to_string(y - 2) + "))");
            ASSERT_EQ(items_at({x, y}).size(), 1u) << x << ", " << y;
            ++laid;
        }
    }
    ASSERT_GE(laid, 12);
    game->frames(10);
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");

    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(lamp_oil));
    wait_for_turn();

    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Lamp Oil(.|\n)*Mira.* picked up .*Lamp Oil"));
    EXPECT_EQ(foe->hp(), foe_hp) << "the trap kept the flask off the rat";
    const auto& bag = data::item_list(data::item_container_t::items).records;
    EXPECT_TRUE(std::ranges::any_of(bag, [](const data::item_record_t& item) { return item.id == lamp_oil; }))
        << "the flask is back in her bag";
    EXPECT_TRUE(items_at(here).empty());
    shot("flask_at_her_feet");
}

} // namespace
} // namespace test
