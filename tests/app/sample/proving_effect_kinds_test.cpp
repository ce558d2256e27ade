// The proving ground's rats take things from Mira: a use of kind 32 throws what she carries onto the cells around
// her, one of kind 68 knocks what she wears off onto the floor. Each use is resolved on the running floor and
// its orders play on its stage.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/item_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The rats' uses: one line of kind 32 that takes every loose thing, one of kind 68 for an accessory (slot bit 2).
constexpr gameid::SKILL_ID scatter = 0x10000304, knock_off = 0x10000305;
constexpr std::int32_t fox_bell = 0x05000001;
/// The script value that a knocked-off piece sets.
constexpr std::uint32_t knocked_off_value = 40;

class ProvingEffectKinds : public cellars_fixture_t {
protected:
    ProvingEffectKinds() : cellars_fixture_t("effect_kinds", ground_t::proving) {}

    /// A rat below Mira, facing her, uses the skill on her; its orders play.
    void rat_uses(gameid::SKILL_ID skill) {
        const auto rat_unit = rat_ahead(1);
        ASSERT_TRUE(rat_unit);
        rat_unit->dir = 0;
        ASSERT_TRUE(resolve_use(*rat_unit, skill));
        game->frames(120);
    }

    static std::size_t carried(std::int32_t id) {
        const auto& records = data::edit_item_list(data::item_container_t::items).records;
        return static_cast<std::size_t>(
            std::count_if(records.begin(), records.end(), [id](const auto& record) { return record.id == id; }));
    }

    /// The cells on which things of the id lie.
    static std::vector<math::point_t> lying(std::int32_t id) {
        std::vector<math::point_t> cells;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            if (item != nullptr && item->item.id == id) {
                cells.push_back(item->position());
            }
        }
        return cells;
    }
};

// Two loaves in the bag come out on two cells round Mira, and the bag is left without them; the line says so.
TEST_F(ProvingEffectKinds, AUseOfKind32ThrowsWhatMiraCarriesAroundHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    for (int n = 0; n < 2; ++n) {
        bag.push_back({.id = bread, .info = info::find_unitinf(bread), .owner = 1});
    }
    const std::size_t before = lying(bread).size();
    ASSERT_EQ(carried(bread), 2u);

    ASSERT_NO_FATAL_FAILURE(rat_uses(scatter));
    EXPECT_EQ(carried(bread), 0u);
    const std::vector<math::point_t> cells = lying(bread);
    ASSERT_EQ(cells.size(), before + 2);
    EXPECT_THAT(log_text(), testing::HasSubstr("The bag bursts open, and its things tumble out."));
    shot("scattered");
}

// The bell that Mira wears is knocked off onto the first free cell of the spiral round her, which starts at her own
// cell, where nothing lies: it leaves her and the bag, lies under her feet, and the script hears of it.
TEST_F(ProvingEffectKinds, AUseOfKind68KnocksWhatMiraWearsOffBesideHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(put_on(fox_bell));
    ASSERT_TRUE(mira()->has_passive(79));
    ASSERT_TRUE(lying(fox_bell).empty());

    ASSERT_NO_FATAL_FAILURE(rat_uses(knock_off));
    EXPECT_EQ(carried(fox_bell), 0u);
    const std::vector<math::point_t> cells = lying(fox_bell);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], mira()->position());
    EXPECT_FALSE(mira()->has_passive(79));
    EXPECT_EQ(data::ivalue_at(knocked_off_value), 1);
    EXPECT_THAT(log_text(), testing::HasSubstr("is knocked off and flies away."));
    shot("knocked_off");
}

} // namespace
} // namespace test
