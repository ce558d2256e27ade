// What a fall leaves on the proving ground's running floor beyond the fallen unit's own belongings: the special drop of
// a crate cleared from the floor, and the token of a special foe.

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
#include "data/tables/difficulty.h"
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
/// A token that a special enemy may leave when it falls, on a ground where every such fall leaves one.
constexpr gameid::UNIT_ID lucky_token = 0x05000931;
/// The script's mark of a special enemy.
constexpr std::int32_t special_enemy = 2;
/// A sting that festers: its wound takes a hit point at each of the bearer's turns.
constexpr gameid::SKILL_ID festering_sting = 0x10000950;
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

// A special rat that Mira's festering sting fells at its own turn leaves a lucky token beside it; a common rat felled
// the same way leaves none.
TEST_F(ProvingResolutionDrops, ASpecialFoeLeavesATokenWhenItFalls) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(scene().difficulty());
    ASSERT_EQ(scene().difficulty()->token_chances[0], 1.0f) << "every special fall leaves a token here";
    for (const bool special : {false, true}) {
        SCOPED_TRACE(special ? "a special rat" : "a common rat");
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        mira()->dir = 4;
        const auto foe = add_unit_at(rat, below, special ? special_enemy : 0);
        ASSERT_TRUE(foe);
        ASSERT_EQ((foe->type & battle::unit::type_bit::enemy_transformed) != 0, special);
        foe->set_hp(1, false);
        const gameid::UNIT_ID id = foe->id();
        const std::size_t tokens = floor_items(lucky_token).size();

        ASSERT_NO_FATAL_FAILURE(hand_over_use(festering_sting));
        EXPECT_FALSE(scene().units().contains(id)) << "the wound fells the rat at its turn";
        const auto found = floor_items(lucky_token);
        ASSERT_EQ(found.size(), tokens + (special ? 1 : 0)) << log_text();
        if (special) {
            const math::point_t at = found.back()->position();
            EXPECT_LE(std::max(std::abs(at.x - below.x), std::abs(at.y - below.y)), 1) << "the token lies by the rat";
            shot("lucky_token");
        }
    }
}

} // namespace
} // namespace test
