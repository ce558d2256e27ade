/*
 * Tests figures that fly across the stage: an item that arcs to its target once, and a thrown
 * weapon that flies out and returns. Both get their path from an effect's parameters, advance by
 * the time stepped, and let go of their figure when the flight is over. Separate tests cover the
 * arc itself, the shortest flight time and the size factor of a thrown weapon.
 */
#include "interface/hud/stage_flights.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"
#include "puppet/support/stage_fixture.h"

#include <gmock/gmock.h>

#include <limits>

namespace velmora::Interface {
namespace {

class StageFlights : public test::puppet_stage_t {
protected:
    template <class Node>
    static void step(Node& node, double seconds) {
        // The node is advanced directly, without the core's frames, so a test can choose steps
        // that end exactly on, or just past, a turning point.
        inputter::state_t state;
        state.seconds = seconds;
        state.step = seconds;
        state.runs = true;
        node.advance(state);
    }
    // The flights share a line from the origin to a point 10 along x and 2 up. The effect's first
    // value is the flight time and its second the rise over the middle.
    static EffectParam flight(float seconds, float rise) {
        EffectParam param;
        param.position = {0, 0, 0};
        param.target = {10, 2, 0};
        param.set_first(seconds);
        param.set_second(rise);
        return param;
    }
};

TEST(StageFlightCurves, ParabolasPassTheirThreePointsAndFlightsNeverTakeNoTime) {
    const arc_curve_t arc{1, 4, 2};
    EXPECT_FLOAT_EQ(arc.at(0), 1);
    EXPECT_FLOAT_EQ(arc.at(0.5f), 4);
    EXPECT_FLOAT_EQ(arc.at(1), 2);
    // Zero and NaN both become the smallest positive normal float, so dividing the elapsed time by
    // the flight time stays defined.
    EXPECT_EQ(flight_time_of(0), std::numeric_limits<float>::min());
    EXPECT_EQ(flight_time_of(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<float>::min());
    EXPECT_DOUBLE_EQ(flight_time_of(0.5f), 0.5);
}

TEST_F(StageFlights, AnItemArcsOverTheMiddleSwellingThereAndGoes) {
    const auto item = pre_shared::make<fly_appearance_t>(layer(), flight(1.0f, 4), "ITEM005");
    // Half way: the middle of the line, raised 4 above the average height, at 1.25 times its size.
    const math::vec3_t middle = item->position_at(0.5f);
    EXPECT_FLOAT_EQ(middle.x, 5);
    // The ends lie at heights 0 and 2, so the average is 1 and the rise of 4 comes on top.
    EXPECT_FLOAT_EQ(middle.y, 1 + 4);
    EXPECT_FLOAT_EQ(item->scale_at(0.5f), 1.25f);
    ASSERT_NE(item->figure(), nullptr);
    step(*item, 0.5);
    EXPECT_FLOAT_EQ(item->figure()->implementation().position.x, 5);
    EXPECT_FLOAT_EQ(item->figure()->implementation().scale_x(), 1.25f);
    // The two halves add up to exactly the 1 s flight, and reaching the end is enough to finish
    // it.
    step(*item, 0.5);
    EXPECT_EQ(item->figure(), nullptr) << "gone, with its figure";
}

TEST_F(StageFlights, AThrownWeaponComesBackInHalfAgainTheTimeCarryingTheOvershoot) {
    const auto weapon = pre_shared::make<fly_temari_t>(layer(), flight(0.2f, 3), 1.0f);
    step(*weapon, 0.1);
    EXPECT_TRUE(weapon->outward());
    EXPECT_FLOAT_EQ(weapon->position_now().x, 5);
    // 0.1 + 0.15 is 0.25 s, which passes the turn at 0.2 s. Unlike a screen flash, the weapon
    // keeps the excess.
    step(*weapon, 0.15);
    EXPECT_FALSE(weapon->outward());
    EXPECT_NEAR(weapon->elapsed(), 0.05, 1e-6) << "0.05 s into the way back";
    // The way back takes 0.2 * 1.5 = 0.3 s.
    EXPECT_NEAR(weapon->duration(), 0.3, 1e-6);
    // The way back is now at 0.05 + 0.1 = 0.15 of 0.3 s, exactly half.
    step(*weapon, 0.1);
    // Back on the arc from the turning point (height 2) over 2.5 + 1 = 3.5 towards the start (height 0).
    EXPECT_NEAR(weapon->position_now().x, 10 - 10 * 0.5f, 1e-4f);
    EXPECT_NEAR(weapon->position_now().y, 3 + 1, 1e-4f);
    ASSERT_NE(weapon->figure(), nullptr);
    // The total on the way back becomes 0.31 s, just past its end.
    step(*weapon, 0.16);
    EXPECT_EQ(weapon->figure(), nullptr) << "back at the thrower, and gone";
}

TEST(StageFlightSizes, TheThrowersFlagsPickTheSizeCell) {
    // The lookup knows cell 117 alone, so a factor of 2 proves which cell the flag 0x04 reads. A
    // missing cell, or a flag that picks none, gives 1.
    const auto config = [](std::int32_t cell) -> std::optional<float> {
        if (cell == 117) {
            return 2.0f;
        }
        return std::nullopt;
    };
    EXPECT_FLOAT_EQ(thrown_weapon_size_factor(0x04, config), 2.0f);
    EXPECT_FLOAT_EQ(thrown_weapon_size_factor(0x0800, config), 1.0f) << "btConfig 118 is missing";
    EXPECT_FLOAT_EQ(thrown_weapon_size_factor(0x01, config), 1.0f);
}

} // namespace
} // namespace velmora::Interface
