// A carried actor beside its carrier on the 12 by 10 floor, where cell (6, 5) lies at world (0, 0, -5). A carrier
// facing yaw 0 wants its bogey at 3.75 units toward 136 degrees: (3.75 sin 136deg, 0, 3.75 cos 136deg) =
// (2.604969, 0, -2.697524) from its place.

#include "foundation/util/numeric.h"
#include "interface/support/motion_stage.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float pi = std::numbers::pi_v<float>;
const math::vec3_t beside{2.604969f, 0, -2.697524f};

class BogeyLinks : public test::motion_stage_t {
protected:
    BogeyLinks() : carrier(add(1, {6, 5})), carried(add(2, {2, 2})) {}

    static void expect_at(const actor_t& actor, math::vec3_t at) {
        EXPECT_NEAR(actor.position()->x, at.x, 1e-4f);
        EXPECT_NEAR(actor.position()->y, at.y, 1e-4f);
        EXPECT_NEAR(actor.position()->z, at.z, 1e-4f);
    }
    void turn_carrier(float yaw) const {
        carrier->body_implementation().yaw = yaw;
        carrier->set_start_facing(yaw, 0);
    }

    std::shared_ptr<actor_t> carrier;
    std::shared_ptr<actor_t> carried;
};

TEST_F(BogeyLinks, StandsBesideTheCarrierLiftedAndFollowsItsMoves) {
    ASSERT_EQ(carrier->body_implementation().yaw, 0.0f);
    const float elevation = carried->elevation();
    carrier->connect_bogey(*carried);
    expect_at(*carried, math::vec3_t{0, 0, -5} + beside);
    EXPECT_NEAR(carried->elevation() - elevation, connect_bogey_t::lift_height, 1e-6f);
    EXPECT_EQ(carried->start_yaw(), carrier->start_yaw());

    carrier->set_position({5, 0, 0});
    frame(sixteenth);
    expect_at(*carried, math::vec3_t{5, 0, 0} + beside);

    // Dropping the link takes the lift with it.
    carried->connect_bogey(*carrier);
    add(2, {2, 2}).swap(carried);
    EXPECT_NEAR(carried->elevation(), elevation, 1e-6f);
}

TEST_F(BogeyLinks, SwingsTheShortWayRoundAndNeverPastItsPlace) {
    carrier->connect_bogey(*carried);
    // Three quarters of a turn one way is a quarter the other: the offset swings by -pi/2, 0.0625 / 0.1 of it in the
    // first frame.
    turn_carrier(3 * pi / 2);
    frame(sixteenth);
    const connect_bogey_t& link = *carried->bogey();
    EXPECT_NEAR(link.current().yaw, 2.3736477f - pi / 2 * 0.625f, 1e-5f);
    expect_at(*carried, math::vec3_t{0, 0, -5} + polar_to_vector({2.3736477f - pi / 2 * 0.625f, 0, 3.75f}));

    // A frame longer than the easing arrives instead of overshooting.
    frame(0.5);
    EXPECT_NEAR(wrap_period(2 * pi, link.current().yaw), wrap_period(2 * pi, link.target().yaw), 1e-5f);
    frame(sixteenth);
    EXPECT_EQ(link.current().yaw, link.target().yaw);
}

TEST_F(BogeyLinks, APauseLetsTheBogeyStandAndItEasesBackAfterwards) {
    carrier->connect_bogey(*carried);
    const math::vec3_t before = *carried->position();
    auto pause = carrier->pause_bogeys();
    carrier->set_position({-10, 0, 10});
    frame(sixteenth);
    expect_at(*carried, before);

    pause.reset();
    frame(sixteenth);
    // From where it stood, 0.625 of the way in yaw and distance toward its place beside the carrier.
    const polar_t from = vector_to_polar(before - math::vec3_t{-10, 0, 10});
    const polar_t to = beside_offset(false, 0);
    const float d = wrap_period(2 * pi, to.yaw - wrap_period(2 * pi, from.yaw) + pi) - pi;
    expect_at(*carried,
              math::vec3_t{-10, 0, 10} +
                  polar_to_vector({from.yaw + d * 0.625f, 0, from.distance + (to.distance - from.distance) * 0.625f}));
    for (int i = 0; i < 40; ++i) {
        frame(sixteenth);
    }
    expect_at(*carried, math::vec3_t{-10, 0, 10} + beside);
}

TEST_F(BogeyLinks, CopiesPosesAndLooksUnlessTheLooksArePaused) {
    carrier->connect_bogey(*carried);
    puppet::implement_t& source = carrier->body_implementation();
    puppet::implement_t& copy = carried->body_implementation();
    auto run = source.push_pose_request("RUN", 111, true, false, 9, false);
    frame(sixteenth);
    ASSERT_TRUE(copy.current_pose_request());
    EXPECT_EQ(copy.current_pose_request()->name, "RUN");
    run.reset();
    frame(sixteenth);
    frame(sixteenth);
    EXPECT_FALSE(copy.current_pose_request() && copy.current_pose_request()->name == "RUN") << "the copy ends with it";

    auto looks_held = std::make_shared<int>();
    carrier->notify_bogeys(looks_held, 2);
    const auto dim = source.add_value(0.5f);
    frame(sixteenth);
    EXPECT_EQ(copy.looks().value(), 1.0f);
    carrier->set_position({5, 0, 0});
    frame(sixteenth);
    // A look pause leaves the placing running.
    expect_at(*carried, math::vec3_t{5, 0, 0} + beside);
    looks_held.reset();
    frame(sixteenth);
    EXPECT_EQ(copy.looks().value(), 0.5f);
}

TEST_F(BogeyLinks, AGoneCarrierLeavesTheBogeyWhereItStands) {
    carrier->connect_bogey(*carried);
    const math::vec3_t at = *carried->position();
    stage.erase_actor(1);
    carrier.reset();
    frame(sixteenth);
    expect_at(*carried, at);
}

} // namespace
