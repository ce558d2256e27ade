// The companions' steps on the proving ground's running floor: after Mira's warp takes the wisp along and after she
// calls Tib from the reserve, every companion keeps a cell of its own through the turns that follow; and a unit that
// stands on a shield trap is spared what a use would do to it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
/// Mira's warp of herself to a free cell near her, and her call into the reserve.
constexpr std::int32_t warp_near = 0x10000440, reserve_call = 0x10000444;
/// The proving ground's shield trap: a zone that keeps uses off the unit standing alone on it.
constexpr std::int32_t shield_trap = 0x01000031;

class ProvingCompanionSteps : public cellars_fixture_t {
protected:
    ProvingCompanionSteps() : cellars_fixture_t("proving_companion_steps", ground_t::proving) {}

    /// Mira performs the skill as her turn, and the frames run through the companions' and enemies' steps until her
    /// next turn.
    void use(std::int32_t skill) { hand_over_use(skill); }

    /// Each unit of Mira's side on a cell of its own: the cells that two of them share, none when all is well.
    [[nodiscard]] static std::vector<std::string> shared_cells() {
        std::map<std::pair<std::int32_t, std::int32_t>, std::string> taken;
        std::vector<std::string> shared;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit == nullptr ||
                (unit->type & (battle::unit::type_bit::player | battle::unit::type_bit::field_companion)) == 0) {
                continue;
            }
            const std::string name = unit->record() ? std::to_string(unit->record()->id) : std::to_string(id);
            const auto [at, fresh] = taken.emplace(std::pair{unit->position().x, unit->position().y}, name);
            if (!fresh) {
                shared.push_back(at->second + " and " + name + " at " + std::to_string(unit->position().x) + "," +
                                 std::to_string(unit->position().y));
            }
        }
        return shared;
    }

    /// Turns in which Mira stands and her companions take their steps; each ends with every one on its own cell.
    void expect_own_cells_for(int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn + 1));
            command("Return");
            EXPECT_THAT(shared_cells(), testing::IsEmpty());
        }
    }
};

TEST_F(ProvingCompanionSteps, CompanionsKeepCellsOfTheirOwnAfterTheWarpAndTheCall) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(find_race(wisp));

    ASSERT_NO_FATAL_FAILURE(use(warp_near));
    EXPECT_THAT(shared_cells(), testing::IsEmpty()) << "after the warp";
    expect_own_cells_for(3);

    game->lua("BTL_AddValet(" + std::to_string(tib) + ")");
    ASSERT_NO_FATAL_FAILURE(use(reserve_call));
    ASSERT_TRUE(find_race(tib)) << "Tib comes";
    EXPECT_THAT(shared_cells(), testing::IsEmpty()) << "after the call";
    expect_own_cells_for(3);
    shot("mira_with_her_companions");
}

// Mira on a shield trap warps nowhere: the trap keeps the use off her, though she is its user.
TEST_F(ProvingCompanionSteps, AShieldTrapKeepsMirasWarpOffHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto free = free_cell_beside(mira()->position());
    ASSERT_TRUE(free);
    (void)add_unit_at(shield_trap, *free);
    bool laid = false;
    for (const auto& entry : scene().floor_objects()) {
        laid = laid || (entry.object && entry.object->record() && entry.object->record()->id == shield_trap &&
                        entry.object->position() == *free);
    }
    ASSERT_TRUE(laid) << "the shield trap lies beside Mira";
    carry_mira_to(*game, *free, 0);

    ASSERT_NO_FATAL_FAILURE(use(warp_near));
    EXPECT_EQ(mira()->position(), *free) << log_text();
}

} // namespace
} // namespace test
