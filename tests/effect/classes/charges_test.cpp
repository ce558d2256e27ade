/*
 * Lays a charge and inspects its parts before any frame runs: motes that move onto the point,
 * rings that shrink to nothing and, for the grounded form, a closing flash. The charge and its
 * sounds come from separate calls, so a caller has to give both the same delay.
 */
#include "effect/billboard.h"
#include "effect/classes/charges.h"
#include "effect/classes/rays.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;

class Charges : public effect_recorder_t {};

TEST_F(Charges, AChargeGathersOntoItsPointAfterItsDelay) {
    efEffect::SpawnCharge({0, 5, 0}, 2, 0xC8FFC864, 0.2, false);
    efEffect::PlayChargeSounds(0.2);
    EXPECT_THAT(take_sounds(), testing::IsEmpty()) << "its sounds wait with it";
    ASSERT_EQ(effects_of<efEffect::CConcentrate>().size(), 1u);
    EXPECT_DOUBLE_EQ(effects_of<efEffect::CConcentrate>()[0]->elapsed, -0.2);
    std::size_t gathering = 0;
    for (const CBillboard* b : live_billboards(5)) {
        EXPECT_LE(b->age, -0.2 + 1e-12);
        // A position function marks the billboards that travel. They start on a sphere of radius 2
        // x 2 = 4 round the point and end exactly on it.
        if (b->animPos.function != nullptr) {
            ++gathering;
            EXPECT_NEAR(math::length(b->initial.pos - math::vec3_t{0, 5, 0}), 4.0f, 1e-4f) << "two sizes away";
            EXPECT_EQ(b->animPos.a, (math::vec3_t{0, 5, 0}));
        } else if (b->animSize.a.x == 0) {
            EXPECT_GT(b->initial.size.x, 0) << "the rings close in from their size to nothing";
        }
    }
    EXPECT_EQ(gathering, 12u);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Charges, AGroundedChargeEndsInAFlash) {
    efEffect::SpawnCharge({0, 0, 0}, 1, 0xC8FFC864, 0, true);
    efEffect::PlayChargeSounds(0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef909", "ef933", "ef044", "ef703", "sb022"));
    bool flash = false;
    for (const CBillboard* b : live_billboards(5)) {
        // Comparing the age exactly works because no frame has run and the charge has no delay of
        // its own: the flash waits the bare 0.6 s.
        flash = flash || (b->initial.color == 0xDCFFFFFF && b->age == -0.6);
    }
    EXPECT_TRUE(flash) << "the flash comes when the charge is full";
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
