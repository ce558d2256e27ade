// A companion that keeps itself hidden, on the proving ground's first floor: the veil wisp, whose passive hides it,
// dims itself when a foe comes within its reach and stays hidden while the foe stands near, and comes out of hiding
// once the foe has gone. FOLGRIN_SHOTS keeps a picture of it veiled.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A companion whose passive hides it, down to 0.3 of its opacity, from a foe within three cells of it.
constexpr std::int32_t veil_wisp = 760;
constexpr double veiled_opacity = 0.3;
constexpr std::int32_t first_floor = 1001;

class ProvingVeiledCompanion : public cellars_fixture_t {
protected:
    ProvingVeiledCompanion() : cellars_fixture_t("proving_veiled_companion", ground_t::proving) {}

    /// The opacity of the unit's body now; -1 without its actor.
    [[nodiscard]] static double opacity_of(const battle::unit::unit_t& unit) {
        const auto actor = actor_of(unit);
        return actor && actor->body() ? actor->body_implementation().opacity() : -1;
    }

    /// Whether the companion's controller keeps it hidden.
    [[nodiscard]] static bool veiled(const battle::unit::unit_t& unit) {
        return dynamic_cast<const battle::unit::npc_unit_t&>(unit).is_held();
    }

    /// Bare ground two cells from the unit, in a straight line where there is one, that is not beside Mira.
    [[nodiscard]] static std::optional<math::point_t> two_cells_from(math::point_t at) {
        const math::point_t mira_at = mira()->position();
        for (const math::point_t step :
             {math::point_t{0, 2}, math::point_t{2, 0}, math::point_t{0, -2}, math::point_t{-2, 0}, math::point_t{2, 2},
              math::point_t{-2, 2}, math::point_t{2, -2}, math::point_t{-2, -2}}) {
            const math::point_t cell = at + step;
            if (bare_cell(cell) && std::max(std::abs(cell.x - mira_at.x), std::abs(cell.y - mira_at.y)) > 1) {
                return cell;
            }
        }
        return std::nullopt;
    }

    /// Turns of Mira's, who swings at the cell she faces, until the state holds; Mira and the wisp are kept at full
    /// health. Whether it held.
    bool turns_until(battle::unit::unit_t& wisp, bool state, int limit) {
        for (int turn = 0; turn < limit; ++turn) {
            if (veiled(wisp) == state) {
                return true;
            }
            mira()->set_hp(mira()->max_hp(), true);
            wisp.set_hp(wisp.max_hp(), true);
            command("Return");
        }
        return veiled(wisp) == state;
    }
};

TEST_F(ProvingVeiledCompanion, TheWispHidesWhileAFoeStandsNearAndComesOutOnceItHasGone) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(" + std::to_string(veil_wisp) +
                                                         ")\n    BTL_SetValetActive(" + std::to_string(veil_wisp) +
                                                         ", true)\n"));
    clear_enemies();
    const auto wisp = find_race(veil_wisp);
    ASSERT_TRUE(wisp) << log_text();
    ASSERT_TRUE(dynamic_cast<battle::unit::npc_unit_t&>(*wisp).stealthy());
    game->frames(30);
    const double clear = opacity_of(*wisp);
    ASSERT_GT(clear, 0.9) << "the wisp starts in plain sight";

    // With no foe on the floor it never hides.
    EXPECT_FALSE(turns_until(*wisp, true, 2)) << "the wisp hides from nobody";
    EXPECT_NEAR(opacity_of(*wisp), clear, 0.05);

    const std::optional<math::point_t> near = two_cells_from(wisp->position());
    ASSERT_TRUE(near) << "there is room for a foe near the wisp";
    ASSERT_TRUE(add_unit_at(rat, *near));
    ASSERT_TRUE(turns_until(*wisp, true, 3)) << "the wisp hides from the rat near it\n" << log_text();
    game->frames(60);
    EXPECT_NEAR(opacity_of(*wisp), veiled_opacity * clear, 0.05) << "the wisp dims to its passive's opacity";
    shot("veiled");

    clear_enemies();
    ASSERT_TRUE(turns_until(*wisp, false, 4)) << "the wisp comes out of hiding once the rat has gone\n" << log_text();
}

} // namespace
} // namespace test
