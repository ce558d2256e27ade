// The proving ground's rats take things from Mira: a use of kind 32 throws what she carries onto the cells around
// her, one of kind 68 knocks what she wears off onto the floor, where the battle's placement rule lets it land. Each
// use is resolved on the running floor and its orders play on its stage.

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
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The rats' uses: one line of kind 32 that takes every loose thing, one of kind 68 for an accessory (slot bit 2).
constexpr gameid::SKILL_ID scatter = 0x10000304, knock_off = 0x10000305;
constexpr std::int32_t fox_bell = 0x05000001;
constexpr std::int32_t tonic = 0x02000002;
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

    /// The things of the id that lie on the floor now and on none of the cells `before`.
    static std::vector<battle::unit::litem_t*> newly_lying(std::int32_t id, const std::vector<math::point_t>& before) {
        std::vector<battle::unit::litem_t*> found;
        for (const auto& entry : scene().floor_objects()) {
            auto* item = dynamic_cast<battle::unit::litem_t*>(entry.object.get());
            if (item != nullptr && item->item.id == id && std::ranges::find(before, item->position()) == before.end()) {
                found.push_back(item);
            }
        }
        return found;
    }
};

// Two loaves that Mira is given one at a time share one record of the bag, as like loaves do, and a tonic has its own.
// The use throws both records out onto two cells round her, the two loaves as one stack, and the bag is left without
// them; the line says so.
TEST_F(ProvingEffectKinds, AUseOfKind32ThrowsWhatMiraCarriesAroundHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::string give = "_DAT_MakeItem(" + std::to_string(bread) + ", 1, 0, 16); assert(DAT_AddItem()); ";
    game->lua(give + give + "_DAT_MakeItem(" + std::to_string(tonic) + ", 1, 0, 16); assert(DAT_AddItem())");
    game->frames(5);
    const std::vector<math::point_t> loaves_before = lying(bread);
    const std::vector<math::point_t> tonics_before = lying(tonic);
    ASSERT_EQ(carried(bread), 1u) << log.take();
    ASSERT_EQ(carried(tonic), 1u);

    ASSERT_NO_FATAL_FAILURE(rat_uses(scatter));
    EXPECT_EQ(carried(bread), 0u);
    EXPECT_EQ(carried(tonic), 0u);
    const std::vector<battle::unit::litem_t*> loaves = newly_lying(bread, loaves_before);
    const std::vector<battle::unit::litem_t*> tonics = newly_lying(tonic, tonics_before);
    ASSERT_EQ(loaves.size(), 1u);
    ASSERT_EQ(tonics.size(), 1u);
    EXPECT_EQ(loaves[0]->item.stack, 2);
    EXPECT_NE(loaves[0]->position(), tonics[0]->position());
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

// Mira wears the bell on a loose slab, and a loaf lies on the cell north of her, where the spiral round her goes
// first for a rat that faces north. The placement rule keeps a dropped thing off another floor object, though not from
// under a unit: the bell passes over her cell and the loaf's and comes down on the next cell of the spiral, east of
// her.
TEST_F(ProvingEffectKinds, AKnockedOffPieceKeepsOffTheFloorObjectsOnTheSpiralRoundMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    ASSERT_NO_FATAL_FAILURE(put_on(fox_bell));
    const math::point_t here = mira()->position();
    const math::point_t north{here.x, here.y - 1};
    const math::point_t east{here.x + 1, here.y};
    ASSERT_TRUE(bare_cell(north));
    ASSERT_TRUE(bare_cell(east));
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(bread) + ", " + std::to_string(north.x - 2) + ", " +
              std::to_string(north.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    wait_for_turn();
    ASSERT_EQ(items_at(north).size(), 1u) << "the loaf lies north of Mira\n" << log.take();
    ASSERT_TRUE(std::ranges::any_of(scene().floor_objects(), [here](const auto& entry) {
        return entry.object && entry.object->position() == here;
    })) << "the slab lies under Mira";

    ASSERT_NO_FATAL_FAILURE(rat_uses(knock_off));
    EXPECT_EQ(carried(fox_bell), 0u);
    EXPECT_THAT(lying(fox_bell), testing::ElementsAre(east));
    shot("knocked_off_past_the_loaf");
}

} // namespace
} // namespace test
