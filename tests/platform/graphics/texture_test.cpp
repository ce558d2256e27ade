/*
 * Exercises textures and surfaces: creating them, filling and reading them, sampling them through
 * drawn quads and copying between them. Contents are checked either by reading the surface
 * directly or by drawing with it and reading the target. The copy tests also mix draws and copies
 * in one frame, where a copy must see earlier draws and leave the drawing states as they were.
 */
#include "platform/support/graphics_fixture.h"

#include <utility>

namespace {

using gfx::color_t;
using gfx::image_t;
using gfx::texture_desc_t;
using test::IsColor;
using test::pattern_image;

constexpr color_t black = 0xff000000;
constexpr color_t white = 0xffffffff;
constexpr color_t red = 0xffff0000;
constexpr color_t green = 0xff00ff00;
constexpr color_t blue = 0xff0000ff;

struct Texture : test::graphics_test_t {
    Texture() : graphics_test_t({16, 16}, D3DFMT_A8R8G8B8) {}
};

// Wraps an image as a decoded picture with a single level, so that textures can be made from it
// without going through a file.
gfx::picture_t picture_of(const image_t& image) {
    return {{.size = image.size(), .format = D3DFMT_A8R8G8B8}, {image}};
}

TEST_F(Texture, FormatDecidesWhichChannelsAreKept) {
    constexpr color_t given = 0x80402010;
    // Channels that a format lacks read as full, except that the alpha-only format reads its
    // colour as 0. The float formats keep just red, 0x40.
    for (const auto& [format, kept] : {std::pair{D3DFMT_A8R8G8B8, given},
                                       {D3DFMT_X8R8G8B8, 0xff402010},
                                       {D3DFMT_A8, 0x80000000},
                                       {D3DFMT_R16F, 0xff40ffff},
                                       {D3DFMT_R32F, 0xff40ffff}}) {
        SCOPED_TRACE(format);
        const auto texture = make_texture(image_t({3, 1}, given), format);
        // The rectangle reaches far past the 3 x 1 surface and must be cut to it.
        texture->surface().fill(given, {{2, 0, 9, 9}});
        EXPECT_EQ(texture->surface().read(), image_t({3, 1}, kept));
        device.set_texture(0, texture);
        draw_quad({0, 0, 3, 1});
        EXPECT_EQ(pixel(1, 0), kept);
    }
}

TEST_F(Texture, StartsEmptyAndTakesPartialWrites) {
    const gfx::surface_t surface = device.create_surface({6, 6}, D3DFMT_A8R8G8B8).object;
    const image_t patch = pattern_image({3, 3});
    image_t expected({6, 6});
    // The offsets run off the top left, run off the bottom right, and lie wholly outside. At
    // 0x7fffffff, adding the patch's width would overflow a 32-bit integer, yet the write must
    // still succeed and change nothing.
    for (const math::point_t at : {math::point_t{1, 2}, {-1, -2}, {4, 5}, {6, 0}, {0x7fffffff, 0}}) {
        EXPECT_EQ(surface.write(patch, at), S_OK);
        expected.paste(patch, at);
    }
    EXPECT_EQ(surface.read(), expected);
    // The write at (-1, -2) lost its first column and two rows, so the corner holds the patch's
    // pixel (1, 2).
    EXPECT_EQ(expected.at(0, 0), patch.at(1, 2));
}

TEST_F(Texture, RefusesWhatCannotBeMade) {
    // In turn: no width, too great a height, no format, a depth format, a format that cannot be
    // drawn to, and a cube whose faces are not square.
    for (const texture_desc_t& desc : {texture_desc_t{{0, 4}},
                                       {{4, 1 << 20}},
                                       {{4, 4}, D3DFMT_UNKNOWN},
                                       {{4, 4}, D3DFMT_D16},
                                       {{4, 4}, D3DFMT_A8, D3DUSAGE_RENDERTARGET},
                                       {.size = {4, 2}, .cube = true}}) {
        const auto [result, texture] = device.create_texture(desc);
        EXPECT_EQ(result, D3DERR_INVALIDCALL);
        EXPECT_EQ(texture, nullptr);
    }
    const auto plain = make_texture(image_t({2, 2}));
    EXPECT_EQ(device.set_render_target(plain->surface()), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.set_depth_stencil(plain->surface()), D3DERR_INVALIDCALL);
    EXPECT_FALSE(plain->surface(1));
    // One flat picture cannot supply the faces of a cube, and this fails as bad data rather than
    // as a bad call.
    EXPECT_EQ(device.create_texture(picture_of(image_t({2, 2})), {.cube = true}).result, D3DXERR_INVALIDDATA);
}

TEST_F(Texture, PictureIsCutOrScaledAndGetsItsLevels) {
    const auto picture = picture_of(image_t({4, 1}, {black, white, red, red}));
    const auto made = [&](const gfx::picture_options_t& options) {
        return device.create_texture(picture, options).object;
    };
    // Without scaling the picture is cut to two columns, and the row it does not reach is left at
    // 0.
    EXPECT_EQ(made({.size = {2, 2}})->surface().read(), image_t({2, 2}, {black, white, 0, 0}));
    // A height of 0 leaves that side to be worked out, and it comes out as 1. Black and white
    // average to 0x80.
    EXPECT_EQ(made({.size = {2, 0}, .scale = true})->surface().read(), image_t({2, 1}, {0xff808080, red}));

    const auto chain = made({.levels = gfx::all_levels});
    ASSERT_EQ(chain->desc().levels, 3);
    EXPECT_THAT(chain->surface(1).read().pixels(), testing::ElementsAre(IsColor(0xff808080), red));
    // The last level averages the one before it: grey 0x80 and red 0xff give about 0xc0, and 0x80
    // and 0 give 0x40.
    EXPECT_THAT(chain->surface(2).read().at(0, 0), IsColor(0xffc04040));
}

TEST_F(Texture, SamplerChoosesTheLevel) {
    // Each level has its own colour, so the pixel tells which one was sampled.
    const gfx::picture_t picture{{.size = {16, 16}, .format = D3DFMT_X8R8G8B8, .levels = 3},
                                 {image_t({16, 16}, red), image_t({8, 8}, green), image_t({4, 4}, blue)}};
    device.set_texture(0, device.create_texture(picture, {.levels = 3}).object);
    const auto sampled = [&](math::extent_t size) {
        draw_quad(math::rect_t::at({}, size));
        return pixel(1, 1);
    };
    // No mip filter is set yet, so even a quad a quarter of the size samples the largest level.
    EXPECT_EQ(sampled({4, 4}), red);

    device.set_sampler_state(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    EXPECT_EQ(sampled({8, 8}), green);
    // Only the height shrinks by four, but the stronger reduction decides, which gives level 2.
    EXPECT_EQ(sampled({16, 4}), blue);

    if (device.capabilities().max_anisotropy >= 4) {
        device.set_sampler_state(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
        device.set_sampler_state(0, D3DSAMP_MAXANISOTROPY, 4);
        // Four samples along the squeezed direction make up for the 4 : 1 ratio, so the largest
        // level serves again.
        EXPECT_THAT(sampled({16, 4}), IsColor(red));
        device.set_sampler_state(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    }
    device.set_sampler_state(0, D3DSAMP_MAXMIPLEVEL, 1);
    // At full size level 0 would be chosen, but the state bars levels finer than 1.
    EXPECT_EQ(sampled({16, 16}), green);
}

TEST_F(Texture, CopiesFromTheBackBufferInMidFrame) {
    const image_t picture = pattern_image({4, 4});
    const gfx::surface_t copy = device.create_surface({8, 8}, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    device.set_texture(0, make_texture(picture));
    // The rectangle lies wholly outside the 8 x 8 copy, so the copies below would come out empty
    // if they obeyed it.
    device.set_scissor_rect({8, 8, 16, 16});
    device.set_render_state(D3DRS_SCISSORTESTENABLE, true);
    draw_quad({10, 10, 14, 14});

    ASSERT_EQ(device.update_surface(device.back_buffer(), {{10, 10, 14, 14}}, copy, {1, 2}), S_OK);
    EXPECT_EQ(copy.read({{1, 2, 5, 6}}), picture);
    ASSERT_EQ(device.stretch_rect(device.back_buffer(), {{10, 10, 14, 14}}, copy, {}, D3DTEXF_POINT), S_OK);
    EXPECT_EQ(copy.read().at(7, 2), picture.at(3, 1));

    // Red 16 and 45, green 8 and 45, blue 0 and 255.
    ASSERT_EQ(device.stretch_rect(device.back_buffer(), {{10, 10, 14, 14}}, copy, {{0, 0, 2, 2}}, D3DTEXF_LINEAR),
              S_OK);
    EXPECT_THAT(copy.read().at(0, 0), IsColor(gfx::argb(255, 30, 26, 128)));

    device.set_texture(0, nullptr);
    draw_quad({0, 0, 16, 16}, green);
    // The scissor test is still on after the copies: green starts at (8, 8) and (7, 7) stays
    // black.
    EXPECT_EQ(pixel(8, 8), green);
    EXPECT_EQ(pixel(7, 7), black);

    // The rectangle ends at column 17 of a target 16 wide.
    EXPECT_EQ(device.stretch_rect(device.back_buffer(), {{10, 10, 17, 14}}, copy, {}), D3DERR_INVALIDCALL);
    // The whole 16 x 16 back buffer does not fit into an 8 x 8 surface, and update_surface does
    // not scale.
    EXPECT_EQ(device.update_surface(device.back_buffer(), {}, copy), D3DERR_INVALIDCALL);
}

TEST_F(Texture, CopiesConvertAndMayOverlap) {
    const gfx::surface_t row = make_texture(image_t({3, 1}, {0x10ff0000, 0x2000ff00, 0x300000ff}))->surface();
    const gfx::surface_t alpha = device.create_surface({3, 1}, D3DFMT_A8).object;
    // Source and destination share the middle pixel. Copying it in place from left to right would
    // spread 0x10 over the whole row; the last pixel must get the old middle one, 0x20.
    ASSERT_EQ(device.update_surface(row, {{0, 0, 2, 1}}, row, {1, 0}), S_OK);
    ASSERT_EQ(device.update_surface(row, {}, alpha), S_OK);
    EXPECT_EQ(alpha.read(), image_t({3, 1}, {0x10000000, 0x10000000, 0x20000000}));
}

} // namespace
