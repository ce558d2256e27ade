/*
 * Draws simple shapes into an 8 x 8 target through the fixed-function pipeline and compares one
 * pixel with a colour worked out by hand. The fixture sets up camera and material; each test then
 * changes lights, transforms, fog or texture stages and draws again. Device state stays until it
 * is set again, so the steps within a test depend on their order.
 */
#include "platform/support/graphics_fixture.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

using gfx::color_t;
using gfx::color_value_t;
using math::matrix_t;
using math::vec3_t;
using test::IsColor;

/// Lights and fogs the point (0, 0, 10) of a surface that faces the eye, which sits at the origin.
struct VertexStates : test::graphics_test_t {
    // At 90 degrees, depth 10 is 20 units wide across the 8 pixels, so the point on the axis lands
    // at (4, 4). Without culling the winding of the corners does not matter.
    VertexStates() : graphics_test_t({8, 8}, D3DFMT_A8R8G8B8) {
        device.set_transform(D3DTS_PROJECTION, matrix_t::perspective_fov(math::pi / 2, 1, 1, 100));
        device.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
        device.set_render_state(D3DRS_ZENABLE, false);
        device.set_render_state(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        // The colour channels differ so that a mix-up shows. The ambient part counts only once a
        // light or D3DRS_AMBIENT supplies ambient light.
        device.set_material({.diffuse = {1, 0.5f, 0.25f, 0.6f}, .ambient = {0.5f, 0.5f, 0.5f}});
    }

    /// The colour of the point: under flat shading a triangle has that of its first corner.
    color_t lit(vec3_t point = {0, 0, 10}, vec3_t normal = {0, 0, -1}) {
        // The corners land at (4, 4), (12, 4) and (4, 12), which puts pixel (5, 5) inside.
        const std::array<std::array<vec3_t, 2>, 3> corners{
            {{point, normal}, {point + vec3_t{20, 0, 0}, normal}, {point + vec3_t{0, -20, 0}, normal}}};
        device.set_fvf(D3DFVF_XYZ | D3DFVF_NORMAL);
        EXPECT_EQ(device.draw(D3DPT_TRIANGLELIST, corners), S_OK) << device.shader_log();
        return pixel(5, 5);
    }

    // Setting an index again replaces its light instead of adding another.
    void switch_on(unsigned index, const gfx::light_t& light) {
        device.set_light(index, light);
        device.enable_light(index, true);
    }
};

auto Is(color_value_t expected) {
    return IsColor(expected.packed());
}

constexpr color_value_t full{1, 1, 1, 1};

// Strength is the cosine between the normal and the way to the light, times any falloff. Slanted:
// (3, 0, 4) has length 5, so 4 / 5 = 0.8. A light from behind gives 0, not a negative amount. The
// last spot has a half angle of 0.5, whose cosine 0.88 exceeds the point's 0.8, so the point is
// outside.
TEST_F(VertexStates, EachKindOfLight) {
    const struct {
        const char* name;
        gfx::light_t light;
        float strength;
    } cases[] = {
        {"slanted", {.type = D3DLIGHT_DIRECTIONAL, .diffuse = full, .direction = {3, 0, 4}}, 0.8f},
        {"from behind", {.type = D3DLIGHT_DIRECTIONAL, .diffuse = full, .direction = {0, 0, -1}}, 0},
        {"no type", {.diffuse = full, .direction = {0, 0, 1}}, 0},
        // 5 away, facing 0.8: 0.8 / (0.5 + 0.1 * 5 + 0.04 * 25).
        {"point", {D3DLIGHT_POINT, full, {}, {}, {3, 0, 6}, {}, 6, 0, 0.5f, 0.1f, 0.04f}, 0.4f},
        {"out of range", {D3DLIGHT_POINT, full, {}, {}, {3, 0, 6}, {}, 4.9f, 0, 1}, 0},
        // The point lies at cosine 0.8 between cones of cosine 1 and 0.5: 0.8 * 0.6 squared.
        {"spot", {D3DLIGHT_SPOT, full, {}, {}, {3, 0, 6}, {0, 0, 1}, 6, 2, 1, 0, 0, 0, 2 * math::pi / 3}, 0.288f},
        {"beside the spot", {D3DLIGHT_SPOT, full, {}, {}, {3, 0, 6}, {0, 0, 1}, 6, 2, 1, 0, 0, 0, 1}, 0},
    };
    for (const auto& [name, light, strength] : cases) {
        switch_on(0, light);
        EXPECT_THAT(lit(), Is({strength, strength / 2, strength / 4, 0.6f})) << name;
    }
}

TEST_F(VertexStates, EightLightsAddUpWithAmbientAndEmissiveAndMayDarken) {
    gfx::material_t material = device.material();
    material.emissive = {0, 0, 0.1f};
    device.set_material(material);
    device.set_render_state(D3DRS_AMBIENT, 0x00003333);
    // Seven lights of 0.2 make 1.4 and the eighth takes away 0.8, so the sum must not be clamped
    // on the way. Red is 0.6 + 0.14 * 0.5 = 0.67; blue is 0.6 * 0.25 + 0.2 * 0.5 + 0.1 = 0.35.
    for (unsigned index = 0; index < 7; ++index) {
        switch_on(index, {D3DLIGHT_DIRECTIONAL, full * 0.2f, {}, {0.02f, 0, 0}, {}, {0, 0, 1}});
    }
    switch_on(7, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = full * -0.8f, .direction = {0, 0, 1}});
    // Diffuse light 0.6, ambient light (0.14, 0.2, 0.2).
    EXPECT_THAT(lit(), Is({0.67f, 0.4f, 0.35f, 0.6f}));

    // The diffuse sum is now 1.4: red comes to 1.47 and stops at 1, green is 0.7 + 0.1.
    device.enable_light(7, false);
    EXPECT_THAT(lit(), Is({1, 0.8f, 0.55f, 0.6f}));
}

TEST_F(VertexStates, LightsAndNormalsFollowWorldAndView) {
    // The eye looks along world x. The model is doubled, which halves its normals unless they are normalised.
    device.set_transform(D3DTS_VIEW, matrix_t::look_at({}, {1, 0, 0}, {0, 1, 0}));
    // (0, 0, 5) is doubled and turned to (10, 0, 0), which the view puts at (0, 0, 10). Cosine 0.8
    // with a normal of half length gives 0.4.
    device.set_transform(D3DTS_WORLD, matrix_t::scaling({2, 2, 2}) * matrix_t::rotation_y(math::pi / 2));
    switch_on(0, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = full, .direction = {4, 3, 0}});
    EXPECT_THAT(lit({0, 0, 5}), Is({0.4f, 0.2f, 0.1f, 0.6f}));

    device.set_render_state(D3DRS_NORMALIZENORMALS, true);
    // From (10, 0, 0) the light is (-4, 3, 0) away: distance 5, cosine 0.8.
    switch_on(0, {D3DLIGHT_POINT, full, {}, {}, {6, 3, 0}, {}, 6, 0, 1});
    EXPECT_THAT(lit({0, 0, 5}), Is({0.8f, 0.4f, 0.2f, 0.6f}));
}

TEST_F(VertexStates, HighlightIsAddedAfterTheTexture) {
    // The light comes in at 60 degrees, so the half vector lies at 30: cos(30) to the fourth is 9/16.
    device.set_material({.diffuse = full, .specular = {1, 0.5f, 0}, .power = 4});
    switch_on(0, {D3DLIGHT_DIRECTIONAL, full, full, {}, {}, {std::sqrt(3.0f), 0, 1}});
    device.set_texture(0, make_texture(gfx::image_t({1, 1}, 0xff0000ff)));
    // Diffuse light is cos(60) = 0.5, and the blue texture leaves only its blue. A highlight added
    // before the texture would lose its red and green in the same way.
    EXPECT_THAT(lit(), Is({0, 0, 0.5f, 1}));
    device.set_render_state(D3DRS_SPECULARENABLE, true);
    EXPECT_THAT(lit(), Is({0.5625f, 0.28125f, 0.5f, 1}));
}

TEST_F(VertexStates, VertexColorTakesThePlaceOfTheMaterialsDiffuse) {
    struct vertex_t {
        vec3_t position, normal;
        color_t color;
    };
    // Flat shading needs a normal and colour only in the first corner. 0x3300ccff is (0, 0.8, 1)
    // with alpha 0.2; the light halves the colour but not the alpha.
    const std::array<vertex_t, 3> corners{{{{0, 0, 10}, {0, 0, -1}, 0x3300ccff}, {{20, 0, 10}}, {{0, -20, 10}}}};
    switch_on(0, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = full * 0.5f, .direction = {0, 0, 1}});
    device.set_fvf(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    device.draw(D3DPT_TRIANGLELIST, corners);
    EXPECT_THAT(pixel(5, 5), Is({0, 0.4f, 0.5f, 0.2f}));
}

TEST_F(VertexStates, FogMixesByDepthOrRange) {
    device.set_render_state(D3DRS_LIGHTING, false);
    device.set_render_state(D3DRS_FOGENABLE, true);
    device.set_render_state(D3DRS_FOGCOLOR, 0x000000ff);
    device.set_render_state_float(D3DRS_FOGSTART, 5);
    device.set_render_state_float(D3DRS_FOGEND, 25);
    device.set_render_state_float(D3DRS_FOGDENSITY, 0.05f);
    // Unlit vertices without a colour are white, so mixing in blue fog leaves the factor in red
    // and green, and blue at 1.
    const auto clear_by = [](float factor) { return Is({factor, factor, 1, 1}); };
    EXPECT_THAT(lit(), clear_by(1)) << "no mode and no specular alpha";

    // At depth 10: 15 / 20, e^-0.5 and e^-0.25.
    for (const auto state : {D3DRS_FOGVERTEXMODE, D3DRS_FOGTABLEMODE}) {
        // In the second round the vertex mode is still linear, so the table mode has to win or the
        // exponential cases would give 0.75.
        for (const auto& [mode, factor] :
             {std::pair{D3DFOG_EXP, 0.6065f}, {D3DFOG_EXP2, 0.7788f}, {D3DFOG_LINEAR, 0.75f}}) {
            device.set_render_state(state, mode);
            EXPECT_THAT(lit(), clear_by(factor)) << state << " " << mode;
        }
    }

    // Every corner of this square lies 15 from the eye.
    device.set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    // With the table mode off, the linear vertex mode applies again. Range 15 gives 10 / 20 = 0.5,
    // where depth 10 would give 0.75. The factor is interpolated from the corners, so the nearer
    // middle has it too.
    device.set_render_state(D3DRS_RANGEFOGENABLE, true);
    device.set_fvf(D3DFVF_XYZ);
    device.draw(D3DPT_TRIANGLESTRIP, std::array<vec3_t, 4>{{{-10, 5, 10}, {10, 5, 10}, {-10, -5, 10}, {10, -5, 10}}});
    EXPECT_THAT(pixel(4, 4), clear_by(0.5f));
}

TEST_F(VertexStates, PretransformedVerticesTakeFogFromSpecularAlphaOrFromTheirW) {
    struct vertex_t {
        math::vec4_t position;
        color_t diffuse = 0xffffffff;
        color_t specular = 0x66000000;
    };
    const std::array<vertex_t, 3> corners{{{{0, 0, 0.5f, 0.05f}}, {{20, 0, 0.5f, 0.05f}}, {{0, 20, 0.5f, 0.05f}}}};
    device.set_fvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    device.set_render_state(D3DRS_FOGENABLE, true);
    // Pretransformed vertices get no computed vertex fog: the factor is the specular alpha, 0x66 /
    // 0xff = 0.4, and the fog colour is still the default black.
    device.set_render_state(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device.set_render_state_float(D3DRS_FOGEND, 100);
    device.draw(D3DPT_TRIANGLELIST, corners);
    EXPECT_THAT(pixel(2, 2), Is({0.4f, 0.4f, 0.4f, 1}));

    // Table fog takes over and uses w = 1 / 0.05 = 20, so (100 - 20) / 100 = 0.8. Using z would
    // give 0.995.
    device.set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device.draw(D3DPT_TRIANGLELIST, corners);
    EXPECT_THAT(pixel(2, 2), Is({0.8f, 0.8f, 0.8f, 1}));
}

TEST_F(VertexStates, StagesChooseAndTransformTheirCoordinates) {
    struct vertex_t {
        vec3_t position;
        // All corners share these coordinates, so the whole triangle shows one texel.
        math::vec2_t first{0.125f, 0.125f};
        math::vec2_t second{0.875f, 0.375f};
    };
    const gfx::image_t picture = test::pattern_image({4, 4});
    const auto sampled = [&] {
        device.draw(D3DPT_TRIANGLELIST, std::array<vertex_t, 3>{{{{0, 0, 10}}, {{20, 0, 10}}, {{0, -20, 10}}}});
        return pixel(5, 5);
    };
    device.set_render_state(D3DRS_LIGHTING, false);
    device.set_fvf(D3DFVF_XYZ | D3DFVF_TEX2);
    device.set_texture(1, make_texture(picture));
    device.set_texture_stage_state(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // By default stage 1 reads the second set: (0.875, 0.375) * 4 lies in texel (3, 1).
    EXPECT_EQ(sampled(), picture.at(3, 1));

    device.set_texture_stage_state(1, D3DTSS_TEXCOORDINDEX, 0);
    EXPECT_EQ(sampled(), picture.at(0, 0));

    // The offset stands in the third row: (0.125 * 3 + 0.25, 0.125 + 1.25).
    matrix_t scroll = matrix_t::scaling({3, 1, 1});
    scroll.set_row(2, {0.25f, 1.25f, 0});
    device.set_transform(D3DTS_TEXTURE1, scroll);
    device.set_texture_stage_state(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device.set_sampler_state(1, D3DSAMP_BORDERCOLOR, 0xff123456);
    // u = 0.625 is column 2 and in range, so only the V mode matters. v = 1.375 wraps to 0.375 in
    // row 1, mirrors to 0.625 in row 2, clamps to row 3 or takes the border colour.
    for (const auto& [address, expected] : {std::pair{D3DTADDRESS_WRAP, picture.at(2, 1)},
                                            {D3DTADDRESS_MIRROR, picture.at(2, 2)},
                                            {D3DTADDRESS_CLAMP, picture.at(2, 3)},
                                            {D3DTADDRESS_BORDER, 0xff123456}}) {
        device.set_sampler_state(1, D3DSAMP_ADDRESSV, address);
        EXPECT_EQ(sampled(), expected) << address;
    }
}

} // namespace
