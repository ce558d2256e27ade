// What befalls Mira's companion on the proving ground's first floor: the wisp frozen by a rat's chilling breath takes
// the ice block's shape until it thaws, and the wisp felled by a rat's bite leaves the floor with its conditions gone
// and its stored hit points whole, so that it comes back to a later floor healthy.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "store/records/status_record.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
/// A rat's breath that freezes the companion ahead for two of its turns.
constexpr gameid::SKILL_ID chilling_breath = 0x10001681, plain_attack = 0x10000001;
constexpr gameid::CONDITION_ID frozen = 0x24000011, silenced = 0x24000005;
/// The race whose body a frozen unit of one cell takes, and that body's look.
constexpr std::int32_t ice_block = 290, ice_block_look = 102;

class ProvingCompanionChanges : public cellars_fixture_t {
protected:
    ProvingCompanionChanges() : cellars_fixture_t("proving_companion_changes", ground_t::proving) {}

    /// A cellar rat on a free cell beside the companion, facing it; null when there is no room.
    std::shared_ptr<battle::unit::unit_t> rat_facing(const battle::unit::unit_t& companion) {
        constexpr std::array<math::point_t, 8> by_dir{
            {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
        const std::optional<math::point_t> cell = free_cell_beside(companion.position());
        if (!cell) {
            return nullptr;
        }
        auto foe = add_unit_at(rat, *cell);
        if (!foe) {
            return nullptr;
        }
        for (std::int32_t dir = 0; dir < 8; ++dir) {
            if (*cell + by_dir[static_cast<std::size_t>(dir)] == companion.position()) {
                foe->dir = dir;
            }
        }
        return foe;
    }
};

TEST_F(ProvingCompanionChanges, AFrozenCompanionTakesTheIceBlocksShapeUntilItThaws) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const auto actor = actor_of(*companion);
    ASSERT_TRUE(actor && actor->record());
    const std::int32_t own_look = actor->record()->id;
    const auto foe = rat_facing(*companion);
    ASSERT_TRUE(foe);

    ASSERT_TRUE(resolve_use(*foe, chilling_breath));
    game->frames(90);
    ASSERT_TRUE(companion->has_condition(frozen)) << log_text();
    ASSERT_TRUE(companion->record());
    EXPECT_EQ(companion->record()->id, ice_block);
    EXPECT_EQ(companion->origin_record()->id, wisp);
    ASSERT_TRUE(actor->record());
    EXPECT_EQ(actor->record()->id, ice_block_look);
    shot("frozen_wisp");

    scene().remove_unit(foe->id());
    game->frames(30);
    for (int turn = 0; turn < 6 && companion->has_condition(frozen); ++turn) {
        mira()->dir = 0;
        command("Return");
    }
    ASSERT_FALSE(companion->has_condition(frozen)) << log_text();
    game->frames(30);
    EXPECT_EQ(companion->record()->id, wisp);
    ASSERT_TRUE(actor->record());
    EXPECT_EQ(actor->record()->id, own_look);
}

TEST_F(ProvingCompanionChanges, AFelledCompanionLeavesTheRosterWithItsStoredHealthWhole) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const gameid::UNIT_ID id = companion->id();
    const info::conditioninf_t* silence = info::find_conditioninf(silenced);
    ASSERT_TRUE(silence);
    ASSERT_TRUE(battle::unit::apply_condition_rows(*companion, *silence, 5).changed);
    ASSERT_TRUE(data::status_data().entries.contains(wisp));
    ASSERT_FALSE(data::status_data().entries.at(wisp).timed.empty());
    const auto foe = rat_facing(*companion);
    ASSERT_TRUE(foe);
    (void)companion->set_hp(1, true);
    // The floor's own hold on the companion is the last one.
    companion.reset();

    ASSERT_TRUE(resolve_use(*foe, plain_attack));
    game->frames(150);
    ASSERT_FALSE(scene().units().contains(id)) << log_text();
    ASSERT_TRUE(data::status_data().entries.contains(wisp));
    const auto& stored = data::status_data().entries.at(wisp);
    EXPECT_EQ(stored.hp, data::full_hp) << "it comes back whole";
    EXPECT_FALSE(data::avalet_table().contains(wisp)) << "it no longer follows Mira";
    shot("felled_wisp");
}

} // namespace
} // namespace test
