// What a fall leaves on the proving ground's running floor beyond the fallen unit's own belongings: the special drop of
// a crate cleared from the floor.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/resolve/resolve.h"
#include "battle/system/debug_commands.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

/// A floor whose drop list holds the crate charm alone, an item that may fall from a broken inanimate unit.
constexpr std::int32_t charm_floor = 9056;
constexpr gameid::UNIT_ID crate_charm = 0x05000930;
/// An inanimate crate.
constexpr std::int32_t lamp_crate = 258;
/// The chance of a special drop.
constexpr std::int32_t special_drop_chance = 162;

class ProvingResolutionDrops : public cellars_fixture_t {
protected:
    ProvingResolutionDrops() : cellars_fixture_t("proving_resolution_drops", ground_t::proving) {}

    /// The floor's items of the id, wherever they lie.
    static std::vector<battle::unit::litem_t*> floor_items(gameid::UNIT_ID id) {
        std::vector<battle::unit::litem_t*> items;
        for (const auto& entry : scene().floor_objects()) {
            auto* item = dynamic_cast<battle::unit::litem_t*>(entry.object.get());
            if (item && item->item.id == id) {
                items.push_back(item);
            }
        }
        return items;
    }
};

// A crate that holds the floor as a key enemy leaves the floor's special drop beside it when the floor is cleared, if
// the loot draw falls within the chance; a common crate is swept away before the key enemies and leaves nothing
// however the draw falls. Each case first steps the loot engine on to a draw that wins or loses.
TEST_F(ProvingResolutionDrops, AClearedKeyCrateLeavesTheFloorsSpecialDropByChance) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(charm_floor, {}, R"(
-- A key enemy's strength goes by the stage's rank; this stage is of the first.
function BTL_GetStageRank(stage)
    return 1
end)"));
    const double chance = config_double_or(special_drop_chance, 0.0);
    ASSERT_GT(chance, 0.0);
    ASSERT_LT(chance, 1.0);
    const struct {
        bool key;
        bool wins;
        bool drops;
        const char* what;
    } cases[] = {
        {true, false, false, "a key crate, a losing draw"},
        {true, true, true, "a key crate, a winning draw"},
        {false, true, false, "a common crate, a winning draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto crate = add_unit_at(lamp_crate, below, c.key ? key_enemy : 0);
        ASSERT_TRUE(crate);
        auto& loot = data::dungeon_word(data::dungeon_word_t::loot);
        for (int i = 0; i < 1000; ++i) {
            auto copy = loot;
            if (random_chance(copy, chance) == c.wins) {
                break;
            }
            (void)loot.next();
        }
        const std::size_t charms = floor_items(crate_charm).size();

        ASSERT_TRUE(battle::debug_command_hooks().massacre(scene()));
        game->frames(120);
        EXPECT_FALSE(scene().units().contains(crate->id())) << "the crate is gone";
        const auto found = floor_items(crate_charm);
        ASSERT_EQ(found.size(), charms + (c.drops ? 1 : 0)) << log_text();
        if (c.drops) {
            const math::point_t at = found.back()->position();
            EXPECT_LE(std::max(std::abs(at.x - below.x), std::abs(at.y - below.y)), 1) << "the charm lies by the crate";
            shot("crate_charm");
        }
    }
}

} // namespace
} // namespace test
