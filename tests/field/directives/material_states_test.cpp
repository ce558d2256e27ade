/*
 * Draws one square through DrawSubsetWithStates under many material settings and judges each by a
 * pixel near the middle and the render states left on the device. The fixture sets up additive
 * blending and no culling. The helper with() builds the settings, and draw() clears the screen,
 * wraps them in a material record, draws and reads the pixel. The device keeps its states between
 * draws, so a test that leaves one changed must reset it before the next draw.
 */
#include "field/directives/material_states.h"

#include "device/model/object.h"
#include "device/support/device_fixture.h"
#include "device/support/x_models.h"
#include "platform/support/graphics_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using test::IsColor;

// The texture factor 0xff404040 added once to a black screen. A front drawn by two passes would
// read 0x80 in each channel instead of 0x40.
constexpr gfx::color_t once = 0xff404040;
constexpr gfx::color_t twice = 0xff808080;
constexpr gfx::color_t never = 0xff000000;

/// A square that fills the screen with its front to the viewer. Each draw adds the same grey, so the colour counts
/// the draws in which its front was not culled.
class MaterialStates : public test::device_fixture_t {
protected:
    MaterialStates() {
        EXPECT_EQ(D3DObject::Create(test::write_model("square.x", test::x_square()), square), S_OK);
        auto& device = D3D_Device();
        device.set_render_state(D3DRS_LIGHTING, 0);
        // With the depth test off, a second draw of the same square is not rejected for lying at
        // the same depth, so it shows up in the sum.
        device.set_render_state(D3DRS_ZENABLE, 0);
        device.set_render_state(D3DRS_ZWRITEENABLE, 0);
        device.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
        device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device.set_render_state(D3DRS_TEXTUREFACTOR, 0xff404040);
        device.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
        device.set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device.set_texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    }

    /// The colour of the screen after drawing the square with these settings.
    gfx::color_t draw(const SXFileMaterialExtend& entry, bool pass_flip, bool model_flip) {
        clear();
        ModelMaterial record{.layer = static_cast<int>(entry.blend)};
        // The record owns a copy of the settings, so the caller's entry stays as it was and can be
        // used for further draws.
        record.extension = std::make_unique<SFieldMaterialExtend>(entry);
        DrawSubsetWithStates(*square->root()->containers.at(0), record, pass_flip, model_flip);
        return pixel(32, 32);
    }

    std::shared_ptr<D3DObject> square;
};

SXFileMaterialExtend with(material_blend_t blend, std::optional<material_cull_t> cull = {},
                          std::optional<material_zwrite_t> zwrite = {}) {
    SXFileMaterialExtend entry{.blend = blend};
    entry.common.cull = cull;
    entry.common.zwrite = zwrite;
    return entry;
}

TEST_F(MaterialStates, CullingFollowsTheSettingsAndBothFlips) {
    using enum material_blend_t;
    using material_cull_t::ccw, material_cull_t::cw, material_cull_t::cw_ccw, material_cull_t::ccw_cw;
    // An explicit cull follows model_flip alone: cw hides the front, cw with model_flip shows it,
    // and ccw with both flips hides it again. Translucent blends without a cull follow both flips,
    // which cancel out: one flip leaves D3DCULL_CW, none or two leave D3DCULL_CCW. The two-sided
    // settings still expect a single grey, because a single-sided square shows in just one of two
    // passes with opposite culling.
    const struct {
        SXFileMaterialExtend entry;
        bool pass_flip, model_flip;
        gfx::color_t expected;
        D3DCULL cull_after;
    } cases[] = {
        {with(copy), false, false, once, D3DCULL_NONE},
        {with(copy, cw), false, false, never, D3DCULL_NONE},
        {with(copy, cw), false, true, once, D3DCULL_NONE},
        {with(copy, cw), true, false, never, D3DCULL_NONE},
        {with(copy, ccw), true, true, never, D3DCULL_NONE},
        {with(copy, material_cull_t::none), true, false, once, D3DCULL_NONE},
        {with(copy, cw_ccw), true, false, once, D3DCULL_NONE},
        {with(add, ccw_cw), false, false, once, D3DCULL_NONE},
        // Translucent faces are drawn back first, and the front faces stay culled from then on.
        {with(alpha, {}), false, false, once, D3DCULL_CCW},
        {with(alpha0, {}), true, false, once, D3DCULL_CW},
        {with(alpha3, {}), true, true, once, D3DCULL_CCW},
        {with(alpha3, cw), false, false, never, D3DCULL_NONE},
    };
    for (const auto& [entry, pass_flip, model_flip, expected, cull_after] : cases) {
        const int blend = static_cast<int>(entry.blend);
        // An entry without a cull prints as 0 in the failure message.
        const int cull = entry.common.cull ? static_cast<int>(*entry.common.cull) : 0;
        EXPECT_THAT(draw(entry, pass_flip, model_flip), IsColor(expected))
            << "blend " << blend << ", cull " << cull << ", flips " << pass_flip << model_flip;
        EXPECT_EQ(D3D_Device().render_state(D3DRS_CULLMODE), static_cast<std::uint32_t>(cull_after))
            << "blend " << blend << ", cull " << cull;
        // The translucent rows leave culling on. Without this reset, the last row would start from
        // the D3DCULL_CCW of the row before it, while it expects D3DCULL_NONE afterwards.
        D3D_Device().set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    }
}

TEST_F(MaterialStates, DepthOnlyWritesNoColourAndEveryStateComesBack) {
    using enum material_blend_t;
    EXPECT_THAT(draw(with(copya), false, false), IsColor(once)) << "the depth pass adds nothing";
    EXPECT_THAT(draw(with(copya, {}, material_zwrite_t::depth_only), false, false), IsColor(never));
    EXPECT_THAT(draw(with(copy, {}, material_zwrite_t::on), false, false), IsColor(once));

    // Combines two-sided culling, depth-only writing and a depth test that the fixture has
    // switched off, so that one draw touches many states. The values checked below are the ones
    // the constructor set.
    SXFileMaterialExtend entry = with(copy, material_cull_t::cw_ccw, material_zwrite_t::depth_only);
    entry.common.zenable = 1;
    EXPECT_THAT(draw(entry, false, false), IsColor(never));
    const auto& device = D3D_Device();
    EXPECT_EQ(device.render_state(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(device.render_state(D3DRS_ZWRITEENABLE), 0u);
    EXPECT_EQ(device.render_state(D3DRS_SRCBLEND), static_cast<std::uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(device.render_state(D3DRS_DESTBLEND), static_cast<std::uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(device.render_state(D3DRS_CULLMODE), static_cast<std::uint32_t>(D3DCULL_NONE));
}

} // namespace
