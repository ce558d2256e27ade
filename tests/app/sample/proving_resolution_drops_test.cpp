// What a fall leaves on the proving ground's running floor beyond the fallen unit's own belongings: the special drop of
// a crate cleared from the floor, and the token of a special foe.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/scene.h"
#include "battle/system/debug_commands.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/difficulty.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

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
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// A charm that lies in the way of what falls.
constexpr gameid::UNIT_ID tin_charm = 0x05000981;
constexpr std::int32_t north = 0, east = 2, south = 4;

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

    /// Open floor without a unit or a floor object on it.
    static bool is_free(math::point_t cell) {
        if (!battle::unit_scene_of(scene())->floor().is_open({cell.x, cell.y})) {
            return false;
        }
        for (const auto& [id, unit] : scene().units()) {
            if (unit->area().contains(cell)) {
                return false;
            }
        }
        return items_at(cell).empty() && std::ranges::none_of(scene().floor_objects(), [&](const auto& entry) {
                   return entry.object && entry.object->area().contains(cell);
               });
    }

    /// Carries Mira, facing south, to a cell with nothing lying on it above a free cell whose eastern neighbour is free
    /// too; false when the floor has none.
    bool stand_above_free_corner() {
        const auto& floor = *scene().floor();
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::point_t below{x, y + 1};
                if ((math::point_t{x, y} == mira()->position() || is_free({x, y})) && items_at({x, y}).empty() &&
                    is_free(below) && is_free(below + math::point_t{1, 0})) {
                    carry_mira_to(*game, {x, y}, 4);
                    return true;
                }
            }
        }
        return false;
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

// The loaf that a rat carries falls on the rat's cell unless something lies there; then it goes round the cell, from
// the cell ahead of the rat and on clockwise by right angles. Struck, the rat turns to face Mira; with the charm on its
// cell the first loaf lies under Mira, ahead of the rat, who stands; a second rat leaves its loaf a quarter on, east.
TEST_F(ProvingResolutionDrops, ALoafWhoseCellIsTakenLiesOnTheNextFreeCellRoundIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    ASSERT_TRUE(stand_above_free_corner());
    const math::point_t below = south_of_mira();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); _BTL_AddSelectItem(" +
              std::to_string(below.x - 2) + ", " + std::to_string(below.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(below).size(), 1u) << "the charm lies where the rat will stand";

    for (const math::point_t lands : {mira()->position(), below + math::point_t{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "the loaf lands at " << lands.x << ", " << lands.y);
        const auto rat = add_unit_at(cellars_fixture_t::rat, below);
        ASSERT_TRUE(rat);
        std::dynamic_pointer_cast<battle::unit::enemy_unit_t>(rat)->record_for_update().carried = {
            data::make_item_view(*info::find_unitinf(bread), data::identification_t::identified)};
        rat->set_hp(1, false);
        rat->dir = east;
        mira()->dir = south;
        const std::size_t loaves = floor_items(bread).size();

        ASSERT_TRUE(resolve_use(*mira(), plain_attack));
        game->frames(120);
        EXPECT_FALSE(scene().units().contains(rat->id())) << "the rat falls";
        EXPECT_EQ(rat->dir, north) << "the rat faced Mira as it fell";
        ASSERT_EQ(floor_items(bread).size(), loaves + 1) << log_text();
        const auto there = items_at(lands);
        EXPECT_EQ(std::ranges::count(there, bread, [](const auto* item) { return item->item.id; }), 1);
        EXPECT_EQ(items_at(below).size(), 1u) << "the charm keeps the rat's cell";
    }
    shot("loaves_round_the_charm");
}

} // namespace
} // namespace test
