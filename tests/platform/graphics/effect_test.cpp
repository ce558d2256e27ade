/*
 * Runs a small effect, defined here as data with GLSL passes, through the same drawing fixture and
 * checks the pixels it makes. An effect is used in a fixed order: choose a technique, begin, begin
 * a pass, then set values and draw, after which ending the effect brings back the fixed stages.
 * Values may change between draws without beginning the pass again, and each draw has to keep
 * those it was made with.
 */
#include "platform/graphics/effect.h"
#include "platform/graphics/effect_definition.h"
#include "platform/support/graphics_fixture.h"

#include <array>

namespace {

using gfx::color_t;
using gfx::image_t;
using gfx::parameter_type_t;
using test::IsColor;

constexpr color_t black = 0xff000000;
constexpr color_t white = 0xffffffff;
constexpr color_t red = 0xffff0000;
constexpr color_t green = 0xff00ff00;

// Reads one channel and spreads it over three, so it also serves targets that store red alone.
// OFFSET is not a parameter but a macro that each pass defines for itself.
constexpr std::string_view gain = R"(
vec4 shade_pixel() {
    return vec4(texture(s_stage0, v_uv0).rrr * Gain + OFFSET, v_diffuse.a);
})";

// "Gain" has two passes with the same source and different macros, so only the offset tells them
// apart. "Broken" uses an undeclared name, and the error is meant to appear when something is
// drawn with it.
const gfx::effect_definition_t sample_effect{
    "Sample",
    {
        {"Gain"},
        {"Direction", parameter_type_t::vector},
        {"Move", parameter_type_t::matrix},
        {"Tints", parameter_type_t::vectors, 2},
        {"UseCube", parameter_type_t::boolean},
        {"Flat", parameter_type_t::texture, 1, gfx::effect_sampling_t{D3DTEXF_LINEAR}},
        {"Cube", parameter_type_t::cube_texture},
    },
    {
        {"Gain", {{"", gain, "#define OFFSET 0.0"}, {"", gain, "#define OFFSET 0.2"}}},
        {"Move", {{"void shade_vertex() { place_vertex(a_position * Move); v_diffuse = Tints[1]; }"}}},
        {"Look",
         {{"", "vec4 shade_pixel() { return UseCube ? texture(Cube, Direction.xyz) : texture(Flat, Direction.xy); }"}}},
        {"Broken", {{"", "vec4 shade_pixel() { return missing_name; }"}}},
    },
};

struct Effect : test::graphics_test_t {
    Effect() : graphics_test_t({8, 8}) {}

    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // no pass begun.
    void run(std::string_view technique, std::size_t pass = 0) {
        ASSERT_EQ(effect.set_technique(technique), S_OK);
        ASSERT_EQ(effect.begin(), S_OK);
        ASSERT_EQ(effect.begin_pass(pass), S_OK);
    }

    // Being a member of the derived fixture, the effect is built after the device it refers to and
    // destroyed before it.
    gfx::effect_t effect{device, sample_effect};
};

// Directory, with either kind of slash, extension and letter case are ignored, but the rest must
// match in full: "samples" is not "Sample".
TEST_F(Effect, IsChosenByTheFilesBaseName) {
    const std::span effects(&sample_effect, 1);
    for (const auto* path : {u"shader\\sample.fx", u"a.b/SAMPLE", u"Sample.fxo"}) {
        EXPECT_EQ(gfx::find_effect(effects, path), &sample_effect);
    }
    for (const auto* path : {u"", u"sample\\other.fx", u"samples.fx"}) {
        EXPECT_EQ(gfx::find_effect(effects, path), nullptr);
    }
    EXPECT_EQ(gfx::effect_t::create(device, u"shader\\unheard_of.fx").result, D3DERR_NOTFOUND);
}

TEST_F(Effect, EachDrawKeepsThePassAndTheValuesItWasMadeWith) {
    device.set_texture(0, make_texture(image_t({1, 1}, red)));
    run("Gain");
    effect.set_float("Gain", 0.2f);
    draw_quad({0, 0, 1, 1});
    effect.set_float("Gain", 0.4f);
    draw_quad({1, 0, 2, 1});
    run("Gain", 1);
    draw_quad({2, 0, 3, 1});
    effect.end();
    draw_quad({3, 0, 4, 1});
    // The texture's red is 1, so the pixels are 0.2, 0.4 and, in the second pass, 0.4 + 0.2 = 0.6
    // of 255: 0x33, 0x66 and 0x99. The last quad comes after the effect has ended and shows the
    // plain texture.
    EXPECT_EQ(device.back_buffer().read({{0, 0, 4, 1}}), image_t({4, 1}, {0xff333333, 0xff666666, 0xff999999, red}));
}

TEST_F(Effect, AlphaTestAndFogFollowItsPixels) {
    run("Gain", 1);
    device.set_render_state(D3DRS_ALPHATESTENABLE, true);
    device.set_render_state(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device.set_render_state(D3DRS_FOGENABLE, true);
    device.set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device.set_render_state(D3DRS_FOGCOLOR, red);
    draw_quad({0, 0, 1, 1}, 0x00ffffff, 0.5f);
    draw_quad({1, 0, 2, 1}, white, 0.5f);
    EXPECT_EQ(pixel(0, 0), black);
    // Gain is not set here, so the pass gives its offset of 0.2. At depth 0.5 half of that is
    // mixed with half of the red fog: 0.1 + 0.5 = 0.6 is 0x99 in red, and 0.1 is 0x1a in the
    // others.
    EXPECT_THAT(pixel(1, 0), IsColor(0xff991a1a));
}

TEST_F(Effect, ItsVerticesKeepTheConventionsAndTheClipPlane) {
    run("Move");
    effect.set_matrix("Move", math::matrix_t::translation({-1, 0, 0}));
    // Two vectors of four floats. The shader takes the second, green, and the first is all zero,
    // so a wrong index would show as black.
    effect.set_value("Tints", gfx::bytes_of(std::array{0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f}));
    device.set_clip_plane({0, 1, 0, -0.4f});
    device.set_render_state(D3DRS_CLIPPLANEENABLE, 1);
    device.set_fvf(D3DFVF_XYZ);
    device.draw(D3DPT_TRIANGLESTRIP, std::array<math::vec3_t, 4>{{{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}}});

    image_t expected({8, 8}, black);
    // The move puts the square in the left half, four columns wide. With pixel centres on whole
    // numbers, rows 0 to 2 lie at y = 1, 0.75 and 0.5 and pass the plane at 0.4, while row 3 at
    // 0.25 is cut. Centres half a pixel lower would keep just two rows.
    expected.fill({0, 0, 4, 3}, green);
    EXPECT_EQ(screen(), expected);
}

TEST_F(Effect, SamplesFlatAndCubeTextures) {
    gfx::picture_t faces{{.size = {2, 2}, .format = D3DFMT_X8R8G8B8, .cube = true}};
    for (int face = 0; face < gfx::cube_face_count; ++face) {
        // Each face stores its own index as its red value, so the colour read back names the face
        // that was sampled.
        faces.images.emplace_back(math::extent_t{2, 2}, gfx::argb(0xff, face, 0, 0));
    }
    faces.images[4].at(1, 0) = green;
    ASSERT_EQ(effect.set_texture("Cube", device.create_texture(faces, {.cube = true}).object), S_OK);
    ASSERT_EQ(effect.set_texture("Flat", make_texture(image_t({2, 1}, {black, white}))), S_OK);
    const auto seen = [&](math::vec4_t direction) {
        effect.set_vector("Direction", direction);
        draw_quad({0, 0, 1, 1});
        return pixel(0, 0);
    };
    run("Look");
    // Half way between a black and a white texel, the linear filter set in the effect's definition
    // gives 0x80.
    EXPECT_THAT(seen({0.5f, 0.5f}), IsColor(0xff808080));
    effect.set_bool("UseCube", true);
    EXPECT_EQ(seen({-1, 0, 0}), 0xff010000);
    EXPECT_EQ(seen({0, 1, 0}), 0xff020000);
    EXPECT_EQ(seen({0.5f, 0.5f, 1}), green) << "up and to the right on the +z face";
}

// The first draw stores 0.001 and the second multiplies it by 600, giving 0.6 or 0x99. In eight
// bits 0.001 * 255 is about 0.26, which rounds to zero, and the result would be black.
TEST_F(Effect, FloatTargetsKeepWhatEightBitsWouldLose) {
    for (const D3DFORMAT format : {D3DFMT_R16F, D3DFMT_R32F}) {
        const auto target = device.create_surface({1, 1}, format, D3DUSAGE_RENDERTARGET).object;
        run("Gain");
        device.set_render_target(target);
        device.set_texture(0, make_texture(image_t({1, 1}, white)));
        effect.set_float("Gain", 0.001f);
        draw_quad({0, 0, 1, 1});
        device.set_render_target(device.back_buffer());
        device.set_texture(0, target.texture());
        effect.set_float("Gain", 600);
        draw_quad({0, 0, 1, 1});
        EXPECT_THAT(pixel(0, 0), IsColor(0xff999999)) << format;
    }
}

TEST_F(Effect, RefusesMisuse) {
    EXPECT_EQ(effect.begin_pass(0), D3DERR_INVALIDCALL) << "not begun";
    effect.begin();
    // No technique in the sample has more than two passes, so index 2 is past the end whichever
    // one is current.
    EXPECT_EQ(effect.begin_pass(2), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect.set_technique("Missing"), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect.set_float("Missing", 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect.set_float("Move", 1), D3DERR_INVALIDCALL);
    // Nine floats are one more than the two vectors hold. The calls around it fail on a wrong name
    // or a wrong type of parameter.
    EXPECT_EQ(effect.set_value("Tints", gfx::bytes_of(std::array<float, 9>{})), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect.set_texture("Cube", make_texture(image_t({1, 1}))), D3DERR_INVALIDCALL);

    {
        // Lives in a scope of its own, so that it is destroyed with its pass still open. The draw
        // after the scope must then work without the broken shader.
        gfx::effect_t broken(device, sample_effect);
        broken.set_technique("Broken");
        broken.begin();
        broken.begin_pass(0);
        device.set_fvf(gfx::screen_vertex_t::fvf);
        EXPECT_EQ(device.draw(D3DPT_TRIANGLELIST, std::array<gfx::screen_vertex_t, 3>{}), D3DERR_DRIVERINTERNALERROR);
        EXPECT_THAT(device.shader_log(), testing::HasSubstr("missing_name"));
    }
    draw_quad({0, 0, 1, 1}, red);
    EXPECT_EQ(pixel(0, 0), red) << "the pass ends with its effect";
}

} // namespace
