/*
 * Draws small shapes through a device and compares the pixels read back with pictures built on the
 * CPU, mostly for exact equality. The fixture gives each test its device and window along with
 * helpers to draw a quad and read the screen, and states set on the device last until they are
 * changed, so the order of calls inside a test matters. Beyond plain rasterising, the tests cover
 * draws that wait and are merged, surfaces marked stale because drawing was switched off, calls
 * that must be refused, and what survives a reset or the end of a device.
 */
#include "platform/support/graphics_fixture.h"

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace {

using gfx::color_t;
using gfx::image_t;
using gfx::screen_vertex_t;
using gfx::textured_screen_vertex_t;
using test::IsColor;
using test::pattern_image;

// Colours are ARGB with the alpha in the top byte. Black is also what the tests expect of back
// buffer pixels that nothing has touched.
constexpr color_t black = 0xff000000;
constexpr color_t white = 0xffffffff;
constexpr color_t red = 0xffff0000;
constexpr color_t green = 0xff00ff00;
constexpr color_t blue = 0xff0000ff;

// Adds helpers for the expected picture and for filtering to the shared graphics fixture.
struct Drawing : test::graphics_test_t {
    /// The back buffer as it is when only these pixels were drawn.
    image_t only(math::rect_t area, color_t color) {
        // Takes its size from the back buffer as it is now. An empty area leaves the picture
        // wholly black, which is how a test states that nothing was drawn.
        image_t expected(device.back_buffer().size(), black);
        expected.fill(area, color);
        return expected;
    }

    // Sets both filters, so that the choice holds whether the sampler takes the texture to be
    // shrunk or enlarged.
    void set_filter(D3DTEXTUREFILTERTYPE filter) {
        device.set_sampler_state(0, D3DSAMP_MINFILTER, filter);
        device.set_sampler_state(0, D3DSAMP_MAGFILTER, filter);
    }
};

// The quad from (3, 9) to (10, 14) is 7 by 5 pixels, the size of the picture, so each pixel should
// sample the centre of one texel. Linear filtering then has nothing to blend and must agree with
// point filtering; an offset of even part of a texel would show as mixed neighbours.
TEST_F(Drawing, MapsTexelsToPixelsExactly) {
    const image_t picture = pattern_image({7, 5});
    image_t expected({64, 64}, black);
    expected.paste(picture, {3, 9});
    device.set_texture(0, make_texture(picture));
    for (const auto filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        // Without this the second filter could pass on pixels that the first one left behind.
        device.clear(D3DCLEAR_TARGET, black);
        set_filter(filter);
        draw_quad({3, 9, 10, 14});
        EXPECT_EQ(screen(), expected) << "filter " << filter;
    }
}

// Passes raw vertices instead of using draw_quad. Direct3D 9 puts pixel centres on whole numbers,
// so x from 2 to 55 covers pixels 2 to 54, which makes 53 columns, and y from 3 to 50 makes 47
// rows. Pixel x then samples u = (x - 2) / 53, right on the edge between two texels, where a small
// rounding error would repeat one texel and lose another.
TEST_F(Drawing, QuadOnWholeNumbersTakesItsTopAndLeftEdgesAndEveryTexelOnce) {
    const image_t picture = pattern_image({53, 47});
    device.set_texture(0, make_texture(picture));
    device.set_fvf(textured_screen_vertex_t::fvf);
    device.draw(D3DPT_TRIANGLESTRIP, std::array<textured_screen_vertex_t, 4>{{{2, 3, 0, 1, white, 0, 0},
                                                                              {55, 3, 0, 1, white, 1, 0},
                                                                              {2, 50, 0, 1, white, 0, 1},
                                                                              {55, 50, 0, 1, white, 1, 1}}});
    image_t expected({64, 64}, black);
    expected.paste(picture, {2, 3});
    EXPECT_EQ(screen(), expected);
}

// Sends the picture through two draws, first into a texture and from there to the back buffer.
// OpenGL counts rows from the bottom, so each step is a chance to turn the picture over, and two
// such turns would cancel out. That is why the target in the middle is compared as well as the
// screen.
TEST_F(Drawing, PictureStaysExactAndUprightThroughARenderTargetAndInTheWindow) {
    const image_t picture = pattern_image({64, 64});
    const auto target = device.create_surface({64, 64}, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    ASSERT_EQ(device.set_render_target(target), S_OK);
    device.set_texture(0, make_texture(picture));
    draw_quad({0, 0, 64, 64});
    // The target must be unbound before its texture is sampled, because reading a texture while
    // drawing into it is undefined in OpenGL.
    ASSERT_EQ(device.set_render_target(device.back_buffer()), S_OK);
    device.set_texture(0, target.texture());
    draw_quad({0, 0, 64, 64});
    EXPECT_EQ(target.read(), picture);
    EXPECT_EQ(screen(), picture);

    ASSERT_EQ(device.present(), S_OK);
    window->compose();
    color_t bottom_left = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Row 0 of the window's framebuffer is the bottom one, so the pixel at (0, 0) here has to be
    // the picture's (0, 63).
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &bottom_left);
    EXPECT_EQ(bottom_left, picture.at(0, 63));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// While the back buffer is covered, clears and draws aimed at it report success and change
// nothing. Other targets are not affected, and drawing to the back buffer works again once the
// flag is taken back.
TEST_F(Drawing, ACoveredBackBufferTakesNothingWhileTexturesAreDrawnAsEver) {
    device.clear(D3DCLEAR_TARGET, blue);
    const auto target = device.create_surface({64, 64}, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    device.set_back_buffer_covered(true);
    EXPECT_EQ(device.clear(D3DCLEAR_TARGET, red), S_OK);
    draw_quad({0, 0, 8, 8}, green);
    ASSERT_EQ(device.set_render_target(target), S_OK);
    device.clear(D3DCLEAR_TARGET, white);
    draw_quad({0, 0, 8, 8}, green);
    device.set_back_buffer_covered(false);

    image_t drawn({64, 64}, white);
    drawn.fill({0, 0, 8, 8}, green);
    EXPECT_EQ(target.read(), drawn);
    // Blue comes from the clear made before the cover, so neither the red clear nor the green quad
    // got through.
    EXPECT_EQ(screen(), image_t({64, 64}, blue));
    ASSERT_EQ(device.set_render_target(device.back_buffer()), S_OK);
    draw_quad({0, 0, 8, 8}, green);
    EXPECT_EQ(pixel(0, 0), green);
}

// With drawing switched off, clears and draws still succeed, but they mark their surfaces stale
// instead of changing them. A write from memory is carried out all the same and leaves its surface
// good.
TEST_F(Drawing, UndrawnDrawsAndClearsLeaveEveryTargetStaleWhileUploadsAreMadeAsEver) {
    device.clear(D3DCLEAR_TARGET, blue);
    const auto target = device.create_surface({64, 64}, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    const auto picture = device.create_surface({8, 8}, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    device.set_undrawn(true);
    // Clears depth alone, so the back buffer is made stale by the quad that follows and not by
    // this call.
    EXPECT_EQ(device.clear(D3DCLEAR_ZBUFFER, 0, 0.5f), S_OK);
    draw_quad({0, 0, 8, 8}, green);
    ASSERT_EQ(device.set_render_target(target), S_OK);
    EXPECT_EQ(device.clear(D3DCLEAR_TARGET, white), S_OK);
    draw_quad({0, 0, 8, 8}, green);
    ASSERT_EQ(picture.write(image_t({8, 8}, red)), S_OK);
    EXPECT_TRUE(device.back_buffer().stale());
    EXPECT_TRUE(device.depth_stencil().stale());
    EXPECT_TRUE(target.stale());

    // Asking whether a surface is stale does not count as reading it, so the counter is still zero
    // after the three questions above. The reads of the target and of the screen then bring it to
    // two, and the read of the good picture adds nothing.
    EXPECT_EQ(device.stale_reads(), 0U);
    EXPECT_EQ(target.read(), image_t({64, 64}, 0)) << "nothing is drawn into a texture";
    EXPECT_EQ(screen(), image_t({64, 64}, blue));
    EXPECT_EQ(device.stale_reads(), 2U);
    EXPECT_FALSE(picture.stale());
    EXPECT_EQ(picture.read(), image_t({8, 8}, red)) << "an upload is made";
    EXPECT_EQ(device.stale_reads(), 2U);
}

// Follows stale marks after drawing has been switched on again. The marks have to travel with the
// pixels through copies and draws, while the counter of stale reads moves just when stale pixels
// are really read back.
TEST_F(Drawing, StalenessFollowsThePixelsThroughCopiesAndDrawsUntilAWholeClear) {
    const auto target = device.create_surface({64, 64}, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    const auto copy = device.create_surface({64, 64}, D3DFMT_A8R8G8B8).object;
    device.set_undrawn(true);
    ASSERT_EQ(device.set_render_target(target), S_OK);
    // Made while drawing is off, this leaves the target's colour and the shared depth surface
    // stale, and the steps below draw on both.
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, white);
    device.set_undrawn(false);

    // A copy of stale pixels is stale where it lands; good pixels over them make the surface good again.
    const math::rect_t landing{8, 8, 16, 16};
    EXPECT_EQ(device.stretch_rect(target, math::rect_t{0, 0, 8, 8}, copy, landing), S_OK);
    EXPECT_EQ(copy.stale_area(), landing);
    EXPECT_EQ(device.stale_reads(), 0U) << "a copy is no read";
    (void)copy.read(math::rect_t{0, 0, 8, 8});
    // The part read ends at (8, 8), where the stale landing begins, so the two share no pixel. The
    // read of the whole copy takes in the landing and is counted.
    EXPECT_EQ(device.stale_reads(), 0U) << "the pixels read were good";
    (void)copy.read();
    EXPECT_EQ(device.stale_reads(), 1U);
    // The good pixels land on (4, 4) to (20, 20), which contains the whole stale area from (8, 8)
    // to (16, 16), so nothing stale is left over.
    EXPECT_EQ(device.stretch_rect(device.back_buffer(), math::rect_t{0, 0, 16, 16}, copy, math::rect_t{4, 4, 20, 20}),
              S_OK);
    EXPECT_FALSE(copy.stale());

    // A draw takes staleness from the texture that it samples and from the depth that it tests.
    ASSERT_EQ(device.set_render_target(device.back_buffer()), S_OK);
    device.set_texture(0, target.texture());
    draw_quad({0, 0, 8, 8});
    EXPECT_TRUE(device.back_buffer().stale());
    const math::rect_t part{0, 0, 8, 8};
    // The rectangle matches the quad just drawn, and still the surface counts as stale. The clear
    // without rectangles that comes next is what lifts the mark.
    device.clear(D3DCLEAR_TARGET, red, 1, 0, std::span(&part, 1));
    EXPECT_TRUE(device.back_buffer().stale()) << "a clear of a part";
    device.clear(D3DCLEAR_TARGET, red);
    EXPECT_FALSE(device.back_buffer().stale());

    // The target is about to be drawn into, so its own texture must no longer be bound for
    // sampling.
    device.set_texture(0, nullptr);
    ASSERT_EQ(device.set_render_target(target), S_OK);
    device.clear(D3DCLEAR_TARGET, white);
    EXPECT_FALSE(target.stale());
    EXPECT_TRUE(device.depth_stencil().stale()) << "depth is not cleared with the target";
    // From here the draw depends on the depth surface, which is still stale from the clear made
    // while drawing was off. That alone is enough to spoil the target, which was good a moment
    // ago.
    device.set_render_state(D3DRS_ZENABLE, true);
    draw_quad({0, 0, 8, 8}, green);
    EXPECT_TRUE(target.stale());
    // Clears depth and stencil along with the colour, so the same kind of draw now has good inputs
    // and leaves both surfaces good.
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, white);
    draw_quad({0, 0, 8, 8}, green, 0.5f);
    EXPECT_FALSE(target.stale());
    EXPECT_FALSE(device.depth_stencil().stale());
    image_t drawn({64, 64}, white);
    drawn.fill({0, 0, 8, 8}, green);
    EXPECT_EQ(target.read(), drawn);
    EXPECT_EQ(device.stale_reads(), 1U);
}

TEST_F(Drawing, WorldVerticesFollowTheTransformsAndTheViewport) {
    // The unit square, moved to x from -1 to 0 and seen through the identity, is the viewport's upper left quarter.
    device.set_transform(D3DTS_WORLD, math::matrix_t::scaling({0.5f, 0.5f, 1}));
    device.set_transform(D3DTS_VIEW, math::matrix_t::translation({-0.5f, 0, 0}));
    device.set_transform(D3DTS_PROJECTION, math::matrix_t::scaling({2, 2, 1}));
    device.set_viewport({8, 16, 32, 20});
    // The vertices carry a position and nothing else. Unlit and without a colour of their own they
    // come out white, the colour expected below.
    device.set_render_state(D3DRS_LIGHTING, false);
    device.set_fvf(D3DFVF_XYZ);
    const std::array<math::vec3_t, 4> square{{{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}}};
    device.draw(D3DPT_TRIANGLESTRIP, square);
    // In x, -1 to 0 is the left half of a viewport 32 wide that starts at 8, so 8 to 24. In y, the
    // square reaches from 0 to 1 and fills the upper half of 20 rows that start at 16, so 16 to
    // 26.
    EXPECT_EQ(screen(), only({8, 16, 24, 26}, white));

    // The plane is in world space, where the square spans 0 to 0.5: it keeps x below 0.24, 7.7 pixels.
    device.clear(D3DCLEAR_TARGET, black);
    // Keeps points where -x + 0.24 is not negative. The square is 0.5 wide in the world and 16
    // pixels wide on the screen, so the cut falls 7.68 pixels in and the columns 8 to 15 stay.
    device.set_clip_plane({-1, 0, 0, 0.24f});
    // The value is a mask with one bit for each plane, so 1 turns on the first plane and not a
    // count of planes.
    device.set_render_state(D3DRS_CLIPPLANEENABLE, 1);
    device.draw(D3DPT_TRIANGLESTRIP, square);
    EXPECT_EQ(screen(), only({8, 16, 16, 26}, white));
}

// Vertices given in screen coordinates are cut by the viewport but not shifted or scaled by it.
// The quad from (0, 15) to (25, 64) meets the viewport, 10 to 30 both ways, in (10, 15) to (25,
// 30).
TEST_F(Drawing, ViewportAndScissorCutPretransformedVerticesWithoutMovingThem) {
    device.set_viewport({10, 10, 20, 20});
    draw_quad({0, 15, 25, 64}, red);
    EXPECT_EQ(screen(), only({10, 15, 25, 30}, red));

    device.set_scissor_rect({12, 0, 20, 18});
    device.set_render_state(D3DRS_SCISSORTESTENABLE, true);
    // Fills the surface directly, because a device clear is itself held to the viewport and the
    // scissor, as the end of this test shows, and would leave old red behind.
    device.back_buffer().fill(black);
    draw_quad({0, 15, 25, 64}, green);
    EXPECT_EQ(screen(), only({12, 15, 20, 18}, green));

    device.back_buffer().fill(black);
    // The first rectangle is cut by the viewport and by the scissor: x runs from 12 to 14 and y
    // from 10 to 18. The second lies wholly outside the viewport and adds nothing.
    device.clear(D3DCLEAR_TARGET, blue, 1, 0, std::array{math::rect_t{0, 0, 14, 64}, math::rect_t{40, 40, 50, 50}});
    EXPECT_EQ(screen(), only({12, 10, 14, 18}, blue));
}

TEST_F(Drawing, ReciprocalWCorrectsPerspective) {
    // Half way across the screen, u = (0.5 * 1/3) / (0.5 + 0.5 * 1/3) = 1/4.
    device.set_fvf(screen_vertex_t::fvf);
    device.draw(D3DPT_TRIANGLESTRIP,
                std::array<screen_vertex_t, 4>{
                    {{0, 0, 0, 1, black}, {40, 0, 0, 1 / 3.0f, red}, {0, 9, 0, 1, black}, {40, 9, 0, 1 / 3.0f, red}}});
    // A quarter of 255 is 0x40. Interpolation without the reciprocal w would give half, about
    // 0x80, so the two cannot be mistaken for each other.
    EXPECT_THAT(pixel(20, 4), IsColor(0xff400000));
}

// Direct3D takes a flat colour from the first vertex of a list or strip triangle, and from the
// second one of a fan triangle, leaving out the shared centre. In a strip the turn of every other
// triangle is also reversed and has to be made good when culling.
TEST_F(Drawing, EveryKindOfPrimitiveKeepsItsTurnAndItsFlatColor) {
    const screen_vertex_t top_left{0, 0, 0, 1, red}, top_right{20, 0, 0, 1, green};
    const screen_vertex_t bottom_left{0, 20, 0, 1, blue}, bottom_right{20, 20, 0, 1, white};
    const struct {
        D3DPRIMITIVETYPE type;
        std::vector<screen_vertex_t> clockwise;
        color_t upper, lower;
    } cases[] = {
        {D3DPT_TRIANGLELIST, {top_left, top_right, bottom_left, bottom_right, bottom_left, top_right}, red, white},
        {D3DPT_TRIANGLESTRIP, {top_left, top_right, bottom_left, bottom_right}, red, green},
        {D3DPT_TRIANGLEFAN, {top_left, top_right, bottom_right, bottom_left}, green, white},
    };
    device.set_fvf(screen_vertex_t::fvf);
    device.set_render_state(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    for (const auto& [type, clockwise, upper, lower] : cases) {
        SCOPED_TRACE(type);
        device.clear(D3DCLEAR_TARGET, black);
        // All three vertex orders run clockwise on the screen, so culling that turn must leave
        // nothing, and culling the other must leave both triangles.
        device.set_render_state(D3DRS_CULLMODE, D3DCULL_CW);
        device.draw(type, clockwise);
        EXPECT_EQ(screen(), only({}, black));
        device.set_render_state(D3DRS_CULLMODE, D3DCULL_CCW);
        device.draw(type, clockwise);
        // This point and the next lie in different triangles whichever diagonal splits the square.
        // The list and the strip split it from top right to bottom left, the fan from top left to
        // bottom right.
        EXPECT_EQ(pixel(10, 2), upper);
        EXPECT_EQ(pixel(10, 18), lower);
    }
}

TEST_F(Drawing, BuffersOfAnySizeDrawTheirLatestContents) {
    // A spread of 40 pushes the corners far apart in the buffer, so a draw has to reach vertices
    // well beyond the first few.
    for (const std::uint16_t spread : {1, 40}) {
        // Two unused vertices, then a quad whose corners lie `spread` vertices apart.
        const auto vertices = std::make_shared<gfx::vertex_buffer_t>((3 + 3 * spread) * sizeof(screen_vertex_t));
        const auto place = [&](float side, color_t color) {
            for (int i = 0; i < 4; ++i) {
                // Integer division turns i into a corner: 0 is (0, 0), 1 is (side, 0), 2 is (0,
                // side) and 3 is (side, side).
                vertices->edit<screen_vertex_t>()[2 + i * spread] = {i % 2 * side, i / 2 * side, 0, 1, color};
            }
        };
        // The leading 999 is a trap that the draws step over by starting at index 1. Multiplied by
        // 40 it is 39960, which still fits into 16 bits.
        std::vector<std::uint16_t> indices{999, 0, 1, 2, 2, 1, 3};
        for (std::uint16_t& index : indices) {
            index *= spread;
        }
        device.clear(D3DCLEAR_TARGET, black);
        device.set_fvf(screen_vertex_t::fvf);
        // The stream starts one vertex into the buffer and the draws add a base vertex of 1, so
        // index 0 means vertex 2, the first corner. Dropping either shift would put the corners in
        // the wrong places.
        device.set_stream_source({vertices, sizeof(screen_vertex_t), sizeof(screen_vertex_t)});
        device.set_indices(std::make_shared<gfx::index_buffer_t>(indices));
        place(20, red);
        EXPECT_EQ(device.draw_indexed_primitive(D3DPT_TRIANGLELIST, 1, 1, 2), S_OK);
        // Rewrites the same vertices after a draw has used them. The first quad must stay red at
        // 20 pixels although its memory now describes a green one of 10.
        place(10, green);
        EXPECT_EQ(device.draw_indexed_primitive(D3DPT_TRIANGLELIST, 1, 1, 2), S_OK);

        image_t expected = only({0, 0, 20, 20}, red);
        expected.fill({0, 0, 10, 10}, green);
        EXPECT_EQ(screen(), expected) << "spread " << spread;
    }
}

TEST_F(Drawing, DeclarationsPlaceFieldsAnywhere) {
    struct vertex_t {
        color_t color;
        float padding;
        math::vec4_t position;
    };
    // The colour comes before the position and four bytes of padding lie between them, so the
    // stated offsets have to be followed and not a fixed order of fields.
    const gfx::vertex_declaration_t declaration{{0, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR},
                                                {8, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT}};
    device.set_vertex_declaration(declaration);
    // This layout has no vertex format code, which is reported as zero. A declaration made from
    // such a code, as at the end of this test, gives that same code back.
    EXPECT_EQ(device.fvf(), 0u);
    const std::array<vertex_t, 4> corners{
        {{red, 0, {1, 1, 0, 1}}, {red, 0, {9, 1, 0, 1}}, {red, 0, {1, 5, 0, 1}}, {red, 0, {9, 5, 0, 1}}}};
    // The corners are stored row by row, while a fan must go round the edge, hence 0, 1, 3, 2.
    device.draw_indexed(D3DPT_TRIANGLEFAN, corners, std::array<std::uint32_t, 4>{0, 1, 3, 2});
    EXPECT_EQ(screen(), only({1, 1, 9, 5}, red));

    EXPECT_EQ(gfx::vertex_size(0x1c4), 32u);
    device.set_vertex_declaration(gfx::declaration_from_fvf(0x252));
    EXPECT_EQ(device.fvf(), 0x252u);
}

// Valid draws stand beside the refused ones, so a refusal is down to the one argument that was
// changed and not to a missing setting.
TEST_F(Drawing, RefusesDrawsThatWouldReadPastTheirMemory) {
    const std::array<screen_vertex_t, 3> three{};
    const os::byte_view_t bytes = gfx::bytes_of(three);
    constexpr std::uint32_t stride = sizeof(screen_vertex_t);
    EXPECT_EQ(device.draw(D3DPT_TRIANGLELIST, three), D3DERR_INVALIDCALL) << "no vertex format";

    device.set_fvf(screen_vertex_t::fvf);
    EXPECT_EQ(device.draw(D3DPT_TRIANGLELIST, three), S_OK);
    // A strip of two triangles needs four vertices and the memory holds three.
    EXPECT_EQ(device.draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, bytes, stride), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.draw_primitive_up(D3DPT_TRIANGLESTRIP, -1, bytes, stride), D3DERR_INVALIDCALL);
    // Three vertices at this shorter stride would fit into the memory; the call is refused because
    // the stride is smaller than one vertex of the current format.
    EXPECT_EQ(device.draw_primitive_up(D3DPT_TRIANGLELIST, 1, bytes, stride - 4), D3DERR_INVALIDCALL);
    // Index 3 points just past the last of the three vertices.
    EXPECT_EQ(device.draw_indexed(D3DPT_TRIANGLELIST, three, std::array<std::uint16_t, 3>{0, 1, 3}),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device.draw_primitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no stream";

    device.set_stream_source({std::make_shared<gfx::vertex_buffer_t>(bytes), 0, stride});
    device.set_indices(std::make_shared<gfx::index_buffer_t>(std::array<std::uint16_t, 3>{0, 1, 2}));
    EXPECT_EQ(device.draw_primitive(D3DPT_TRIANGLELIST, 0, 1), S_OK);
    // Starting at vertex 1, a triangle needs vertices 1 to 3, and the last one is 2.
    EXPECT_EQ(device.draw_primitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
    // Here the indices run out, as starting at 1 asks for a fourth. In the next call the indices
    // are fine, but a base vertex of 9 moves them past the vertices.
    EXPECT_EQ(device.draw_indexed_primitive(D3DPT_TRIANGLELIST, 0, 1, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.draw_indexed_primitive(D3DPT_TRIANGLELIST, 9, 0, 1), D3DERR_INVALIDCALL);
}

// Blending and the texture are changed after each quad and set back before the next, so they are
// equal whenever something is drawn. Fog colour and world transform do differ between quads, but
// fog is off and the quads are already in screen coordinates, so neither may split the batch.
TEST_F(Drawing, MergesDrawsWhoseStatesOnlyChangedInBetweenOrWithoutBearing) {
    const auto texture = make_texture(image_t({1, 1}, green));
    for (int x = 0; x < 50; ++x) {
        device.set_texture(0, texture);
        device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
        device.set_render_state(D3DRS_FOGCOLOR, x);
        device.set_transform(D3DTS_WORLD, math::matrix_t::rotation_x(x));
        draw_quad({x, 0, x + 1, 1});
        device.set_render_state(D3DRS_ALPHABLENDENABLE, false);
        device.set_texture(0, nullptr);
    }
    EXPECT_EQ(screen(), only({0, 0, 50, 1}, green));
    // Checked after the pixels were read back, by which time the waiting quads must have been
    // carried out. Fifty quads have to arrive as one draw.
    EXPECT_EQ(device.submitted_draws(), 1u);
}

// A draw may be held back after the call returns, so later changes to its texture must not reach
// it. The four pixels cover a rewrite, a texture let go, no texture at all, and a new texture made
// after the old one went.
TEST_F(Drawing, WaitingDrawsKeepTheTexelsTheyWereMadeWith) {
    auto texture = make_texture(image_t({1, 1}, red));
    device.set_texture(0, texture);
    draw_quad({0, 0, 1, 1});
    texture->surface().write(image_t({1, 1}, green));
    draw_quad({1, 0, 2, 1});
    // The test and the device both hold the texture, so it takes this and the unbinding that
    // follows for both to let go of it while draws that use it may still be waiting.
    texture.reset();
    device.set_texture(0, nullptr);
    draw_quad({2, 0, 3, 1});
    // This one may get the name that the first has given up.
    device.set_texture(0, make_texture(image_t({1, 1}, blue)));
    draw_quad({3, 0, 4, 1});
    EXPECT_EQ(device.back_buffer().read({{0, 0, 4, 1}}), image_t({4, 1}, {red, green, white, blue}));
}

TEST_F(Drawing, ResetResizesAndRestoresDefaultsButKeepsTextures) {
    const auto texture = make_texture(pattern_image({4, 4}));
    device.set_texture(0, texture);
    device.set_render_state(D3DRS_CULLMODE, D3DCULL_CW);
    device.enable_light(2, true);

    // A refused reset must leave the device as it was. This is why the texture and the light are
    // looked at between the two refusals and the reset that succeeds.
    EXPECT_EQ(device.reset({.back_buffer_size = {0, 8}}), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.reset({.depth_stencil_format = D3DFMT_A8}), D3DERR_INVALIDCALL);
    EXPECT_EQ(device.texture(0), texture);
    // The light was enabled without ever being described, and Direct3D gives such a light a
    // directional default.
    EXPECT_EQ(device.light(2)->type, D3DLIGHT_DIRECTIONAL);

    ASSERT_EQ(device.reset({.back_buffer_size = {100, 30}}), S_OK);
    EXPECT_EQ(device.present_parameters().back_buffer_format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device.viewport(), (gfx::viewport_t{0, 0, 100, 30}));
    EXPECT_EQ(window->picture_size(), (math::extent_t{100, 30}));
    EXPECT_EQ(device.texture(0), nullptr);
    EXPECT_EQ(device.light(2), std::nullopt);

    device.set_texture(0, texture);
    // The quad sits in the last corner of the new size, which the old 64 by 64 buffer did not
    // reach, so this shows the new size in use along with the texels that outlived the reset.
    draw_quad({96, 26, 100, 30}, white, 0.5f);
    EXPECT_EQ(device.back_buffer().read({{96, 26, 100, 30}}), pattern_image({4, 4}));
}

// Builds its own window and devices instead of using the fixture, because the first device has to
// go while one of its surfaces is still held.
TEST(Device, ResourcesMayOutliveItAndASuccessorDrawsInTheSameWindow) {
    const auto window = test::headless_window({8, 8});
    auto device = gfx::device_t::create(window, {.back_buffer_size = {8, 8}}).object;
    const gfx::surface_t orphan = device->back_buffer();
    EXPECT_THAT(device->adapter().description, testing::Not(testing::IsEmpty()));
    EXPECT_GT(device->adapter().driver_version[0], 0);

    // The new device is created before the assignment lets go of the old one, so for a moment both
    // exist on the same window.
    device = gfx::device_t::create(window, {.back_buffer_size = {8, 8}}).object;
    // The surface's device is gone, so writing fails with a code, reading gives an empty picture,
    // and the successor does not accept it as a target.
    EXPECT_EQ(orphan.fill(red), D3DERR_INVALIDCALL);
    EXPECT_TRUE(orphan.read().empty());
    EXPECT_EQ(device->set_render_target(orphan), D3DERR_INVALIDCALL);
    device->clear(D3DCLEAR_TARGET, green);
    EXPECT_EQ(device->present(), S_OK);
    EXPECT_EQ(device->back_buffer().read(), image_t({8, 8}, green));

    EXPECT_EQ(gfx::device_t::create(nullptr, {}).result, D3DERR_NOTAVAILABLE);
}

} // namespace
