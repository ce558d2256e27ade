// Hugs on a stage of 12 by 10 cells, where cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5). A clinger at (4, 5)
// beside a one-cell host at (6, 5) sits a quarter turn round from the host's front: a = -pi/2, so it sits 2 units
// toward the clinger, raised by 0.05 + 1.95 / 2 and nudged 0.75 forward: (-2, 1.025, -4.25), facing a + pi = pi/2.

#include "core/scene/core.h"
#include "interface/actor/hugs.h"
#include "interface/actor/motion_table.h"
#include "interface/support/motion_stage.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <optional>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float pi = std::numbers::pi_v<float>;
const math::vec3_t on_host{-2, 1.025f, -4.25f};
const math::vec3_t clinger_home{-10, 0, -5};

class ActorHugs : public test::motion_stage_t {
protected:
    ActorHugs() { connect_actor_poses(); }

    static void expect_body_at(const actor_t& actor, math::vec3_t at) {
        const math::vec3_t& p = actor.body_implementation().position;
        EXPECT_NEAR(p.x, at.x, 1e-4f);
        EXPECT_NEAR(p.y, at.y, 1e-4f);
        EXPECT_NEAR(p.z, at.z, 1e-4f);
    }
    [[nodiscard]] static std::string shown_pose(const actor_t& actor) {
        const auto request = actor.body_implementation().current_pose_request();
        return request ? request->name : std::string{};
    }
};

TEST_F(ActorHugs, AnImmediateHugRidesOnTheHostFromTheFirstFrame) {
    const auto clinger = add(1, {4, 5});
    auto host = add(2, {6, 5});
    hug(*clinger, *host, true);
    frame(sixteenth);
    EXPECT_TRUE(clinger->is_clinging());
    expect_body_at(*clinger, on_host);
    EXPECT_NEAR(clinger->body_implementation().yaw, pi / 2, 1e-5f);
    EXPECT_EQ(shown_pose(*clinger), "HUG");
    ASSERT_TRUE(clinging_position(*clinger));
    EXPECT_NEAR(clinging_position(*clinger)->z, on_host.z, 1e-4f);
    EXPECT_EQ(*clinger->position(), clinger_home) << "the clinger keeps its own place on the floor";

    // Hugging the same host again changes nothing; the hug rides along as the host moves.
    const std::weak_ptr<hug_t> first = hug_of(*clinger);
    hug(*clinger, *host, false);
    EXPECT_EQ(hug_of(*clinger), first.lock());
    // Straight in front of the host now: a = 0, so 2 units toward the clinger, 0.05 up and 0.75 forward, facing pi.
    host->set_position({-10, 0, -15});
    frame(sixteenth);
    expect_body_at(*clinger, {-10, 0.05f, -12.25f});
    EXPECT_NEAR(clinger->body_implementation().yaw, pi, 1e-5f);

    // A host that goes leaves the clinger where it last rode.
    stage.erase_actor(2);
    host.reset();
    frame(sixteenth);
    expect_body_at(*clinger, {-10, 0.05f, -12.25f});
}

TEST_F(ActorHugs, LeapsOnInAnArcAndBackToItsPlace) {
    const auto clinger = add(1, {4, 5});
    const auto host = add(2, {6, 5});
    const std::size_t nodes = stage.core().suiciders().size();
    hug(*clinger, *host, false);
    const std::weak_ptr<hug_t> node = hug_of(*clinger);
    frame(0.075);
    frame(0.075);
    // Half way, 3 units above the straight line from (-10, 0, -5) to the host.
    expect_body_at(*clinger, {-6, 0.5125f + hug_t::leap_height, -4.625f});
    EXPECT_EQ(node.lock()->state(), hug_t::leaping_on);
    frame(0.2);
    expect_body_at(*clinger, on_host);
    EXPECT_EQ(node.lock()->state(), hug_t::attached);

    end_hug(*clinger, false);
    EXPECT_NE(shown_pose(*clinger), "HUG") << "the hug pose goes with the end";
    end_hug(*clinger, false);
    EXPECT_EQ(node.lock()->state(), hug_t::leaping_back) << "a second end changes nothing";
    frame(0.15);
    expect_body_at(*clinger, {-6, 0.5125f + hug_t::leap_height, -4.625f});
    frame(0.2);
    frame(sixteenth);
    // Back on its own cell, facing as it started, and the node is gone.
    expect_body_at(*clinger, clinger_home);
    EXPECT_FALSE(clinger->is_clinging());
    EXPECT_NEAR(clinger->body_implementation().yaw, clinger->start_yaw(), 1e-6f);
    EXPECT_TRUE(node.expired());
    EXPECT_EQ(stage.core().suiciders().size(), nodes);
    EXPECT_FALSE(clinging_position(*clinger));
}

TEST_F(ActorHugs, AnotherHostEndsTheOldHugAtOnceAndLeapsFromWhereTheBodyIs) {
    const auto clinger = add(1, {4, 5});
    const auto host = add(2, {6, 5});
    const auto other = add(3, {6, 3});
    hug_now(*clinger, *host);
    frame(sixteenth);
    const std::weak_ptr<hug_t> old = hug_of(*clinger);
    hug(*clinger, *other, false);
    EXPECT_TRUE(old.expired()) << "no leap back";
    frame(0.15);
    // From (-2, 0, -4.25) toward the other host at (0, 0, 5): the clinger lies at dx -10, dz -10 from it, so
    // a = -3pi/4 (behind, nudged back), r = 2: target (-1.41421, 1.5125, 2.83579); half way raised by 3.
    expect_body_at(*clinger, {-1.707107f, 0.75625f + hug_t::leap_height, -0.707107f});
}

TEST_F(ActorHugs, AClingerThatGoesTakesItsHugWithIt) {
    auto clinger = add(1, {4, 5});
    const auto host = add(2, {6, 5});
    const std::size_t nodes = stage.core().suiciders().size();
    hug(*clinger, *host, false);
    frame(0.15);
    const std::weak_ptr<hug_t> node = hug_of(*clinger);
    stage.erase_actor(1);
    clinger.reset();
    frame(sixteenth);
    EXPECT_TRUE(node.expired());
    EXPECT_EQ(stage.core().suiciders().size(), nodes);
}

TEST_F(ActorHugs, TheStageStartsAndEndsHugsThroughTheActorHooks) {
    const auto clinger = add(1, {4, 5});
    const auto host = add(2, {6, 5});
    actor_hooks().begin_hug(*clinger, *host, true);
    frame(sixteenth);
    expect_body_at(*clinger, on_host);
    actor_hooks().release_hug(*clinger);
    EXPECT_EQ(hug_of(*clinger)->state(), hug_t::leaping_back);
    actor_hooks().begin_hug(*clinger, *host, false);
    EXPECT_EQ(hug_of(*clinger)->state(), hug_t::leaping_back) << "the same host: the leap back goes on";
}

TEST(MotionTable, NamesEveryKind) {
    struct row_t {
        std::uint32_t kind;
        const char* name;
        std::int32_t priority;
        bool keep;
    };
    const row_t rows[] = {
        {0, "", -1, false},           {1, "STAND", 6, false},   {2, "HUNGRY", 7, false}, {3, "HUNGRY", 6, false},
        {4, "FREEZE", 1, false},      {5, "HUG", 5, false},     {6, "DAMAGE", 0, true},  {7, "DEAD", 2, true},
        {8, "READY", 3, true},        {9, "CHARGE", 3, true},   {10, "CAST", 3, true},   {11, "DAMAGE", 0, true},
        {12, "DAMAGE", 0, true},      {110, "DAMAGE", 0, true}, {111, "RUN", 5, false},  {112, "", -1, false},
        {0xffffffffu, "", -1, false},
    };
    for (const row_t& row : rows) {
        const motion_entry_t& entry = motion_of(row.kind);
        EXPECT_EQ(entry.name, row.name) << row.kind;
        EXPECT_EQ(entry.priority, row.priority) << row.kind;
        EXPECT_EQ(entry.keep, row.keep) << row.kind;
    }
    EXPECT_EQ(&motion_of(111), &motion_of(111)) << "callers get the row itself";
    EXPECT_EQ(&motion_of(50), &motion_of(11));
}

TEST(MotionTable, ScaleMatricesShareTheIdentity) {
    EXPECT_EQ(make_scale_matrix(1, 1), shared_identity_matrix());
    EXPECT_EQ(*make_scale_matrix(1, 1), math::matrix_t{});
    const auto stretched = make_scale_matrix(1, 2);
    EXPECT_NE(stretched, shared_identity_matrix());
    EXPECT_EQ(*stretched, math::matrix_t::scaling({1, 2, 1}));
    EXPECT_NE(make_scale_matrix(std::numeric_limits<float>::quiet_NaN(), 1), shared_identity_matrix());
}

// The leaps' seconds are read once for the run; the next run reads them again, from its own game folder.
TEST_F(ActorHugs, TheLeapsKeepTheirSecondsForTheRunAndTheNextRunReadsItsOwn) {
    forget_hug_leap_seconds();
    float on = 0.5f, back = 0.25f;
    stage.hooks.config_float = [&](std::int32_t cell) -> std::optional<float> {
        return cell == 233 ? std::optional(on) : cell == 234 ? std::optional(back) : std::nullopt;
    };
    EXPECT_DOUBLE_EQ(hug_leap_seconds(&stage, false), 0.5);
    EXPECT_DOUBLE_EQ(hug_leap_seconds(&stage, true), 0.25);
    on = 0.75f;
    back = 1.0f;
    EXPECT_DOUBLE_EQ(hug_leap_seconds(&stage, false), 0.5) << "kept for the run";
    forget_hug_leap_seconds();
    EXPECT_DOUBLE_EQ(hug_leap_seconds(&stage, false), 0.75);
    EXPECT_DOUBLE_EQ(hug_leap_seconds(&stage, true), 1.0);
    forget_hug_leap_seconds();
    stage.hooks.config_float = nullptr;
}

TEST(MotionTable, KeepsOneLoadAcceleratorWhileAnyoneHoldsIt) {
    std::vector<std::shared_ptr<const void>> kept;
    keep_load_accelerator(kept);
    keep_load_accelerator(kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], kept[1]);
    const std::weak_ptr<const void> first = kept[0];
    kept.clear();
    EXPECT_TRUE(first.expired());
    keep_load_accelerator(kept);
    EXPECT_TRUE(kept[0]);
}

class ActorPositions : public test::motion_stage_t {};

TEST_F(ActorPositions, PointsAtTheDrawnPlaceOrAtNaNs) {
    const auto actor = add(4, {4, 5});
    EXPECT_EQ(actor_position(stage, 4), actor->draw_position());
    const math::vec3_t* none = actor_position(stage, 9);
    EXPECT_TRUE(std::isnan(none->x) && std::isnan(none->y) && std::isnan(none->z));
}

} // namespace
