// The cellar creatures' steps round Mira: a tide crab beside her in a room now and then steps to another cell beside
// her instead of pinching, and a moth beside her flits a cell away. The stage carries their bodies there.
// FOLGRIN_SHOTS keeps a picture before and after each step.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t tide_crab = 102;
constexpr std::int32_t moth = 104;

class CellarSteps : public cellars_fixture_t {
protected:
    CellarSteps() : cellars_fixture_t("cellar_steps") {}

    [[nodiscard]] static bool beside(math::point_t a, math::point_t b) {
        return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
    }

    /// Whether the unit's body is drawn on the middle of the cell.
    [[nodiscard]] static bool drawn_on(gameid::UNIT_ID id, math::point_t cell) {
        const auto actor = stage().stage().find_actor(id);
        if (!actor || !actor->draw_position()) {
            return false;
        }
        const math::vec3_t at = *actor->draw_position();
        const math::vec3_t want = grid_cell_world(cell);
        return std::abs(at.x - want.x) < 0.01f && std::abs(at.z - want.z) < 0.01f;
    }
};

TEST_F(CellarSteps, ACrabBesideMiraStepsRoundHerAndTheStageShowsIt) {
    go_down();
    const math::point_t start = south_of_mira();
    clear_cell(start);
    const auto crab = add_unit_at(tide_crab, start);
    ASSERT_TRUE(crab) << "no crab came up beside Mira";
    const stratum::stratum_t& floor = *scene().floor();
    ASSERT_NE(floor.floor_cell_index(mira()->position()), -1) << "Mira starts in a room";
    ASSERT_EQ(floor.floor_cell_index(mira()->position()), floor.floor_cell_index(start));
    crab->set_hp(1000.0, false);
    shot("crab_before");

    // Mira swings at the air on the far side, so that the crab stays beside her and lives; the step is a matter of
    // chance, so she waits some turns for it.
    const math::point_t home = mira()->position();
    bool stepped = false;
    for (int turn = 0; turn < 12 && !stepped; ++turn) {
        const math::point_t before = crab->position();
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = 0;
        command("Return");
        ASSERT_EQ(mira()->position(), home);
        stepped = crab->position() != before;
        if (stepped) {
            EXPECT_TRUE(beside(crab->position(), home)) << "the crab stepped away from Mira";
            EXPECT_TRUE(beside(crab->position(), before)) << "one step, not a jump";
        }
    }
    const battle::logic::ai_t& ai = battle::logic::ai_of(*crab);
    ASSERT_TRUE(stepped) << "the crab never stepped aside; its step "
                         << (ai.side_step.data ? "waits with the chance " + std::to_string(ai.side_step.data->chance)
                                               : std::string(ai.side_step.pending ? "is pending" : "has no data"));
    game->frames(30);
    shot("crab_stepped");
    EXPECT_TRUE(drawn_on(crab->id(), crab->position())) << "the crab's body stayed behind";
}

TEST_F(CellarSteps, AMothBesideMiraFlitsACellAwayAndTheStageShowsIt) {
    go_down();
    const math::point_t start = south_of_mira();
    const math::point_t away{start.x, start.y + 1};
    clear_cell(start);
    clear_cell(away);
    const auto flier = add_unit_at(moth, start);
    ASSERT_TRUE(flier) << "no moth came up beside Mira";
    flier->set_hp(1000.0, false);
    shot("moth_before");

    // Mira swings at the air on the far side; the step is a matter of chance, and waits for the floor's third turn.
    const math::point_t home = mira()->position();
    for (int turn = 0; turn < 12 && flier->position() == start; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = 0;
        command("Return");
        ASSERT_EQ(mira()->position(), home);
    }
    ASSERT_EQ(flier->position(), away) << "the moth never flitted straight back from Mira\n" << log_text();
    EXPECT_EQ(flier->dir, 0) << "it keeps facing Mira";
    EXPECT_THAT(log_text(), HasSubstr("Soot Moth[] flits back out of reach."));
    game->frames(30);
    shot("moth_stepped");
    EXPECT_TRUE(drawn_on(flier->id(), away)) << "the moth's body stayed behind";
}

} // namespace
} // namespace test
