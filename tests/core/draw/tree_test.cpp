/*
 * Checks how a node's texture filter follows from its matrix and how nested groups hand their
 * state to a leaf. A table covers choose_filter alone; the second test draws a two-level tree on a
 * device and looks at the states both from inside the leaf and after the draw.
 */
#include "core/draw/tree.h"
#include "core/support/function_nodes.h"
#include "device/d3d/guards.h"
#include "device/support/device_fixture.h"

#include <numbers>

namespace {

using namespace velmora;
using math::matrix_t;

TEST(DrawFilter, StaysPointOnlyWhileANodeIsMerelyMoved) {
    constexpr float turn = 2 * std::numbers::pi_v<float>;
    const matrix_t moved = draw::make_translation_matrix(3.5f, -2);
    const struct {
        const char* what;
        std::int32_t own;
        std::int32_t parent;
        matrix_t matrix;
        std::int32_t chosen;
    } cases[] = {
        {"moved", 0, 1, moved, 1},
        {"a whole turn", 0, 1, matrix_t::rotation_z(turn) * moved, 1},
        {"half a turn", 0, 1, matrix_t::rotation_z(turn / 2), 2},
        {"tilted", 0, 1, matrix_t::rotation_z(0.1f), 2},
        {"scaled", 0, 1, matrix_t::scaling({1, 1.001f, 1}), 2},
        {"mirrored", 0, 1, matrix_t::scaling({-1, 1, 1}), 2},
        {"flattened", 0, 1, matrix_t::scaling({0, 1, 1}), 2},
        {"inherited", 0, 3, moved, 3},
        {"its own", 1, 2, matrix_t::scaling({2, 2, 1}), 1},
    };
    for (const auto& [what, own, parent, matrix, chosen] : cases) {
        // The pair starts with the parent's filter whatever is chosen. A full turn in float is not
        // exactly the identity, so the choice needs some tolerance, yet a scale of 1.001 must
        // already count.
        EXPECT_EQ(draw::choose_filter(own, parent, matrix), (draw::state_pair_t{parent, chosen})) << what;
    }
}

using DrawTree = test::device_fixture_t;

TEST_F(DrawTree, CombinesEachGroupWithItsParentAndPutsTheDeviceBack) {
    const graphic::scope_2d_t scope;
    // Starting from point sampling makes both the switch to linear inside the leaf and the return
    // afterwards visible.
    const graphic::sampler_filter_guard_t point(D3DTEXF_POINT);
    draw::has_children_t outer;
    outer.bone = matrix_t::scaling({2, 2, 1});
    outer.alpha = 0.5;
    outer.blend = graphic::raw_blend_t::additive;
    const auto inner = outer.insert(std::make_shared<draw::has_children_t>());
    inner->bone = draw::make_translation_matrix(10, 20);
    inner->alpha = 0.5;

    draw::draw_param_t seen;
    const auto leaf = inner->insert(test::on_draw([&](const draw::draw_param_t& param) {
        seen = param;
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), D3DTEXF_LINEAR);
        EXPECT_EQ(device().render_state(D3DRS_DESTBLEND), D3DBLEND_ONE);
    }));
    outer.draw({});

    // The inner matrix applies first: (1, 1) moves to (11, 21) and is then doubled to (22, 42).
    // The other order would give (12, 22).
    EXPECT_EQ(math::transform_coord(math::vec2_t{1, 1}, seen.matrix), (math::vec2_t{22, 42}));
    EXPECT_EQ(seen.alpha, 0.25);
    EXPECT_FALSE(seen.point_sampled);
    EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), D3DTEXF_POINT);
    EXPECT_EQ(device().render_state(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
}

} // namespace
