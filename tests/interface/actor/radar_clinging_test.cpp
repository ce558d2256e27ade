// The floor map shows a unit where its body stands, and a clinging unit where it rides on its host.

#include "foundation/util/grid.h"
#include "interface/actor/hugs.h"
#include "interface/stage_radar.h"
#include "interface/support/motion_stage.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Compares the position that a radar subject reports with the places it should come from: the
// unit's own cell, the point where it rides on its host, or the middle of the cells it covers. The
// first test takes one unit through standing, clinging and release, with a frame after each
// change; the second needs no frame, since nothing moves.
class RadarClinging : public test::motion_stage_t {
protected:
    RadarClinging() { connect_actor_poses(); }
};

TEST_F(RadarClinging, AClingerIsMarkedOnItsHostAndBackOnItsCellAfterwards) {
    const auto clinger = add(1, {4, 5});
    const auto host = add(2, {6, 5});
    const bool blind = false;
    const actor_radar_subject_t subject(clinger, &blind);
    // Copied by value, so it still holds the starting place after the unit has moved.
    const math::vec3_t home = *clinger->position();
    ASSERT_TRUE(subject.current_position());
    EXPECT_EQ(subject.current_position()->x, home.x);

    hug(*clinger, *host, true);
    frame(1.0 / 16);
    const auto riding = clinging_position(*clinger);
    ASSERT_TRUE(riding);
    ASSERT_TRUE(subject.current_position());
    EXPECT_FLOAT_EQ(subject.current_position()->x, riding->x);
    EXPECT_FLOAT_EQ(subject.current_position()->z, riding->z);
    // The two checks above would also pass if the riding point lay on the home cell; this one
    // rules that out.
    EXPECT_NE(subject.current_position()->x, home.x) << "not on its own cell";

    end_hug(*clinger, true);
    frame(1.0 / 16);
    ASSERT_FALSE(clinging_position(*clinger));
    EXPECT_EQ(subject.current_position()->x, home.x);
}

TEST_F(RadarClinging, AUnitOfSeveralCellsIsMarkedAtTheirMiddle) {
    // A unit three cells wide at (4, 5) covers (4..6, 5..7); the floor map marks it on (5, 6).
    unit_actor_init_t init;
    init.unit = 3;
    init.record_id = 1;
    init.size = 3;
    init.cell_x = 4;
    init.cell_y = 5;
    const auto wide = stage.add_actor(&init);
    const bool blind = false;
    const actor_radar_subject_t subject(wide, &blind);
    ASSERT_TRUE(subject.current_position());
    // In whole numbers 4 + 3 / 2 = 5 and 5 + 3 / 2 = 6.
    const math::vec3_t middle = grid_cell_world(math::point_t{5, 6});
    EXPECT_FLOAT_EQ(subject.current_position()->x, middle.x);
    EXPECT_FLOAT_EQ(subject.current_position()->z, middle.z);
}

} // namespace
