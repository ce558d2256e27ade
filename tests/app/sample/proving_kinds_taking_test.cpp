// A thief's own choice on the proving ground's running floor: the pickpocket rat beside Mira, whose one skill is a
// theft, takes the loaf from her bag in the foes' phase of her turn.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t pickpocket_rat = 315;
constexpr gameid::SKILL_ID pickpocket = 0x10000DC0;
constexpr std::int32_t north = 0;

class ProvingKindsTaking : public cellars_fixture_t {
protected:
    ProvingKindsTaking() : cellars_fixture_t("proving_kinds_taking", ground_t::proving) {}

    static std::size_t loaves_in_bag() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return static_cast<std::size_t>(std::ranges::count(records, bread, &data::item_record_t::id));
    }
};

// The theft is the rat's one skill: in the foes' phase it uses it on Mira, the loaf leaves the bag and the rat
// carries it.
TEST_F(ProvingKindsTaking, APickpocketBesideMiraTakesTheLoafFromHerBagInItsTurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    data::edit_item_list(data::item_container_t::items)
        .records.push_back({.id = bread, .info = info::find_unitinf(bread)});
    const std::size_t loaves = loaves_in_bag();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto thief = add_unit_at(pickpocket_rat, below);
    ASSERT_TRUE(thief);
    thief->dir = north;
    const auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(thief.get());
    ASSERT_TRUE(carrier);
    ASSERT_TRUE(carrier->record_view().carried.empty());

    // Mira swings away from the rat, at the cell above her.
    const auto uses = npc_turn({thief}, north);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_THAT(uses[0], testing::Contains(pickpocket)) << log_text();
    EXPECT_EQ(loaves_in_bag(), loaves - 1);
    EXPECT_TRUE(std::ranges::any_of(carrier->record_view().carried, [](const data::item_record_t& item) {
        return item.id == bread;
    })) << "the rat carries the loaf";
    shot("loaf_stolen");
}

} // namespace
} // namespace test
