// The body of a companion that strikes from Mira's mark on the proving ground: it blinks to her cell, leaving a
// shrinking copy of itself behind, and blinks back to its own cell once its blow is over.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/node/advancer.h"
#include "core/scene/core.h"
#include "data/tables/skill.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/warp_executor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t chatter_wisp = 220;
constexpr std::int32_t first_floor = 1001;
/// Mira's rallying swing: a light blow that marks her cell and facing for the party.
constexpr gameid::SKILL_ID rallying_swing = 0x10000A80;

[[nodiscard]] std::int32_t apart(math::point_t a, math::point_t b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

/// A copy of a body that a blink left behind: where it stands and how large it still is.
struct left_copy_t {
    math::vec3_t at;
    float scale;
};

class ProvingActorsWarp : public cellars_fixture_t {
protected:
    ProvingActorsWarp() : cellars_fixture_t("proving_actors_warp", ground_t::proving) {}

    [[nodiscard]] static std::vector<left_copy_t> blink_copies() {
        std::vector<left_copy_t> copies;
        stage().stage().core().advancers().for_each([&copies](advancer::node_t& node) {
            if (const auto* left = dynamic_cast<const Interface::blink_copy_t*>(&node); left && left->copy()) {
                const puppet::implement_t& body = left->copy()->implementation();
                copies.push_back({body.position, body.scale_x()});
            }
        });
        return copies;
    }

    [[nodiscard]] static bool at_cell(math::vec3_t at, math::point_t cell) {
        const math::vec3_t middle = grid_cell_world(cell);
        return std::abs(at.x - middle.x) < 0.01f && std::abs(at.z - middle.z) < 0.01f;
    }

    /// The horizontal distance of the point from the cell's middle, in world units.
    [[nodiscard]] static float from_cell(math::vec3_t at, math::point_t cell) {
        const math::vec3_t middle = grid_cell_world(cell);
        return std::hypot(at.x - middle.x, at.z - middle.z);
    }
};

// The chatter wisp beside Mira cannot reach a rat on her far side; her rallying swing at the rat marks her cell and
// facing, and the wisp sparks the rat from there. On the stage its body blinks onto her cell, lifted over her and
// turned her way, while a copy of it shrinks away on its own cell within a fifth of a second; when its blow is over
// it blinks back the same way, the copy now shrinking where it struck from, and stands on its own cell at its own
// height and scale again.
TEST_F(ProvingActorsWarp, ACompanionBlinksToMirasMarkAndBack) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(220)\n    BTL_SetValetActive(220, true)\n"));
    clear_enemies();
    const auto companion = find_race(chatter_wisp);
    ASSERT_TRUE(companion) << log_text();
    const math::point_t mark = mira()->position();
    const math::point_t own = companion->position();
    ASSERT_EQ(apart(own, mark), 1);
    std::optional<math::point_t> far;
    for (const math::point_t way :
         {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const math::point_t cell{mark.x + way.x, mark.y + way.y};
        const auto& ground = scene().floor()->cell(cell);
        if (!far && apart(cell, own) >= 2 && ground.ground && !ground.is_wall()) {
            clear_cell(cell);
            far = cell;
        }
    }
    ASSERT_TRUE(far) << "no room beside Mira out of the wisp's reach";
    const auto foe = add_unit_at(rat, *far);
    ASSERT_TRUE(foe);
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = facing_toward(foe->position());
    const std::int32_t facing = mira()->dir;

    const auto wisp = actor_of(*companion);
    ASSERT_TRUE(wisp);
    ASSERT_TRUE(stands_on(*wisp, own));
    const float own_height = wisp->body_implementation().elevation();
    const float own_scale = wisp->body_implementation().scale_x();
    // The blink lifts a body that faces down the screen by half a unit and any other by two, over the record's own.
    const float lifted = (facing == 4 ? 0.5f : 2.0f) + wisp->record()->default_elevation;
    // The facing's step on the grid, turned a quarter so that facing up the screen is no turn.
    constexpr int steps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const float turned =
        std::atan2(static_cast<float>(steps[facing][1]), static_cast<float>(steps[facing][0])) + 1.5707964f;

    const auto info = info::skillinf_lookup(rallying_swing);
    ASSERT_TRUE(info);
    scene().push_handover({.skill = info, .key = 0});
    bool began = false, went = false, shown_going = false, came_back = false;
    std::vector<float> going_copy, coming_copy;
    for (int frame = 0; frame < 900 && !(began && turn_ready()); ++frame) {
        game->frames();
        began = began || !turn_ready();
        const math::vec3_t at = *wisp->position();
        const std::vector<left_copy_t> copies = blink_copies();
        for (const left_copy_t& copy : copies) {
            if (at_cell(copy.at, own) && !came_back) {
                going_copy.push_back(copy.scale);
            } else if (went && at_cell(at, own)) {
                coming_copy.push_back(copy.scale);
                EXPECT_LT(from_cell(copy.at, mark), world_units_per_cell)
                    << "the copy stays where the wisp struck from";
            }
        }
        if (!went && !at_cell(at, own)) {
            went = true;
            EXPECT_LT(from_cell(at, mark), from_cell(at, own)) << "the wisp went to Mira's mark";
            EXPECT_FLOAT_EQ(wisp->body_implementation().elevation(), lifted);
            EXPECT_FLOAT_EQ(wisp->start_yaw(), turned) << "the wisp faces Mira's way";
            EXPECT_LT(wisp->body_implementation().scale_x(), own_scale) << "it grows from nothing";
        }
        if (went && !shown_going && wisp->body_implementation().scale_x() == own_scale) {
            shown_going = true;
            shot("at_the_mark");
        }
        if (went && !came_back && at_cell(at, own)) {
            came_back = true;
            EXPECT_LT(wisp->body_implementation().scale_x(), own_scale) << "it grows back from nothing";
        }
    }
    ASSERT_TRUE(turn_ready()) << log_text();
    EXPECT_TRUE(went) << "the wisp's body never left its cell\n" << log_text();
    EXPECT_TRUE(came_back) << "the wisp's body did not come back";
    // A copy shrinks for 0.2 s: twelve frames at most, each smaller than the one before.
    for (const std::vector<float>* copy : {&going_copy, &coming_copy}) {
        EXPECT_FALSE(copy->empty());
        EXPECT_LE(copy->size(), 12u);
        EXPECT_TRUE(std::is_sorted(copy->rbegin(), copy->rend())) << "the copy shrinks";
    }
    EXPECT_TRUE(stands_on(*wisp, own));
    EXPECT_EQ(companion->position(), own);
    EXPECT_FLOAT_EQ(wisp->body_implementation().elevation(), own_height) << "back at its own height";
    EXPECT_FLOAT_EQ(wisp->body_implementation().scale_x(), own_scale) << "back at its own scale";
    EXPECT_TRUE(blink_copies().empty());
    shot("back_on_its_cell");
}

} // namespace
} // namespace test
