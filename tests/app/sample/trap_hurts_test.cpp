// A loose slab in the lighthouse cellars catches Mira when she steps on it and strikes her for its flat five hit
// points; the log tells both. As it goes off it springs up at her chest and back, and its mark bursts over her.
// FOLGRIN_SHOTS keeps a picture of the HUD after the step, one of the slab at the top of its spring, and one of the
// mark.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/logs.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "puppet/implement.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

std::size_t billboards() {
    std::size_t count = 0;
    for (std::int32_t group = 0; group < CVertexMgr::batcher_groups; ++group) {
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            count += batcher->BillboardCount();
        }
    }
    return count;
}

using namespace velmora;
using ::testing::HasSubstr;

constexpr std::int32_t loose_slab = 0x01000002;

class TrapHurts : public cellars_fixture_t {
protected:
    TrapHurts() : cellars_fixture_t("trap_hurts") {}

    /// Lays a slab south of Mira.
    math::point_t lay_slab() {
        mira()->dir = 4;
        const math::point_t below = south_of_mira();
        clear_cell(below);
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(below.x - 2) + ", " +
                  std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        wait_for_turn();
        return below;
    }

    /// Lays a slab south of Mira and walks her onto it.
    void step_on_slab() {
        const math::point_t below = lay_slab();
        step_south();
        wait_for_turn();
        ASSERT_EQ(mira()->position(), below) << "Mira stepped onto the slab";
    }

    /// The HUD's running log as the player reads it, oldest first, in one string.
    std::string hud_text() {
        std::string text;
        if (const auto log = stage().cockpit().dynamic_log()) {
            for (const auto& line : log->lines()) {
                text += os::to_utf8(line.text->text().view()) + '\n';
            }
        }
        return text;
    }
};

TEST_F(TrapHurts, MiraLosesFiveHitPointsOnALooseSlab) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const double before = mira()->hp();
    ASSERT_GT(before, 5);
    ASSERT_NO_FATAL_FAILURE(step_on_slab());
    game->frames(30);
    shot("after_the_slab");
    EXPECT_DOUBLE_EQ(mira()->hp(), before - 5);
    // Nothing wards her: the slab catches her, and then strikes.
    const std::string log = log_text();
    const std::size_t caught = log.find("[80ffff]Mira[] stepped on [40ff40]Loose Slab[]!\n");
    const std::size_t struck = log.find("[80ffff]Mira[] takes 5 damage.\n");
    ASSERT_NE(caught, std::string::npos) << log;
    ASSERT_NE(struck, std::string::npos) << log;
    EXPECT_LT(caught, struck) << log;
    // The HUD shows them in the same order: the step's line first, then the strike.
    const std::string hud = hud_text();
    const std::size_t shown_caught = hud.find("[80ffff]Mira[] stepped on [40ff40]Loose Slab[]!\n");
    const std::size_t shown_struck = hud.find("[80ffff]Mira[] takes 5 damage.\n");
    ASSERT_NE(shown_caught, std::string::npos) << hud;
    ASSERT_NE(shown_struck, std::string::npos) << hud;
    EXPECT_LT(shown_caught, shown_struck) << hud;
}

TEST_F(TrapHurts, TheSlabSpringsAtMirasChestAndItsMarkBurstsOverHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const double before = mira()->hp();
    const math::point_t below = lay_slab();
    std::shared_ptr<Interface::actor_t> slab;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object->record() != nullptr && entry.object->record()->id == loose_slab) {
            slab = stage().stage().find_actor(entry.object->id());
        }
    }
    ASSERT_TRUE(slab) << "the slab lies on the stage";
    const math::vec3_t resting = *slab->position();

    game->hold("Down");
    for (int frame = 0; frame < 60 && mira()->position() != below; ++frame) {
        game->frames();
    }
    game->release("Down");
    ASSERT_EQ(mira()->position(), below);
    // Frame by frame: the slab rises to the point of Mira's body that traps aim at, stays there a moment and falls
    // back; once it is down, its mark bursts over her, before the strike.
    const auto body = actor_of(*mira());
    ASSERT_TRUE(body);
    const puppet::implement_t& figure = body->body_implementation();
    const std::optional<std::size_t> chest = figure.locator_index("SUPPORT");
    ASSERT_TRUE(chest) << "Mira's body names the point";
    float highest = resting.y;
    math::vec3_t aim{};
    int rose_at = -1;
    int back_at = -1;
    int marked_at = -1;
    std::size_t sparks_before = 0;
    for (int frame = 0; frame < 240 && marked_at < 0; ++frame) {
        game->frames();
        const math::vec3_t at = *slab->position();
        if (at.y > highest) {
            highest = at.y;
            if (rose_at < 0) {
                // Where her chest is as the slab springs.
                aim = figure.locator_position(*chest);
                rose_at = frame;
                sparks_before = billboards();
            }
        }
        if (rose_at >= 0 && frame == rose_at + 6) {
            shot("the_slab_springs");
        }
        if (rose_at >= 0 && back_at < 0 && frame > rose_at + 2 && std::abs(at.y - resting.y) < 1e-4f) {
            back_at = frame;
        }
        // The ring of the mark is a burst of sparks; the strike that follows adds a few at most.
        if (rose_at >= 0 && billboards() > sparks_before + 10) {
            marked_at = frame;
        }
    }
    game->frames(4);
    shot("the_mark");
    ASSERT_GE(rose_at, 0) << "the slab never rose";
    EXPECT_NEAR(highest, aim.y, 0.05f) << "up to her chest";
    EXPECT_NEAR(aim.y, 2.3f, 0.2f) << "her chest, not her feet";
    EXPECT_GT(highest, resting.y + 1) << "well off the floor";
    // Out in 0.1 s, held until 0.3 s, back over 0.2 s: about half a second, at 60 frames a second.
    ASSERT_GE(back_at, 0) << "the slab never came down";
    EXPECT_NEAR(back_at - rose_at, 30, 3);
    EXPECT_GE(marked_at, back_at) << "the mark burst over her once the slab was down";
    EXPECT_LE(marked_at, back_at + 2);
    EXPECT_DOUBLE_EQ(mira()->hp(), before - 5) << "and the slab struck";
    game->frames(30);
    EXPECT_EQ(*slab->position(), resting) << "the slab lies where it lay";
}

} // namespace
} // namespace test
