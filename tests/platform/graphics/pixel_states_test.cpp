/*
 * Draws quads over a small target under one group of pixel states at a time, and reads back what
 * blending, texture stages, alpha test, depth and stencil let through. Most tests set states, draw
 * over the whole target and look at one pixel. States, target, depth and stencil carry over from
 * one draw to the next, so the order of steps within a test is part of what it checks. The later
 * tests cover clears and changes of target, where the depth buffer must hold the right values even
 * after steps that did not use it.
 */
#include "platform/support/graphics_fixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using gfx::color_t;
using gfx::image_t;
using test::IsColor;

constexpr math::rect_t everywhere{0, 0, 8, 8};
constexpr color_t black = 0xff000000;
constexpr color_t red = 0xffff0000;
constexpr color_t green = 0xff00ff00;
constexpr color_t blue = 0xff0000ff;

struct PixelStates : test::graphics_test_t {
    // The target has an alpha channel because the blend and stage tests check the resulting alpha
    // as well as the colour.
    PixelStates() : graphics_test_t(everywhere.size(), D3DFMT_A8R8G8B8) {}

    void set(const std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>>& states) {
        for (const auto& [state, value] : states) {
            device.set_render_state(state, value);
        }
    }

    // Covers the whole target and returns one pixel from its middle. Nothing is cleared first, so
    // a draw that is rejected returns the colour that was there before, which the tests use to
    // tell hidden from shown.
    color_t drawn(color_t color, float depth = 0) {
        draw_quad(everywhere, color, depth);
        return pixel(4, 4);
    }
};

TEST_F(PixelStates, Blends) {
    // As fractions, in the order alpha, red, green, blue: (0.4, 1, 0.6, 0.2) onto (0.8, 0.2, 0.4, 0.8).
    constexpr color_t source = 0x66ff9933;
    constexpr color_t destination = 0xcc3366cc;
    // The expected values are in the order red, green, blue, alpha, unlike the fractions above. In
    // the first case red is 0.4 * 1 + 0.6 * 0.2 = 0.52. Results below zero are clamped: the
    // reversed subtraction gives red 0.2 - 0.4 * 1, which becomes 0.
    const struct {
        D3DBLEND source, destination;
        D3DBLENDOP operation;
        gfx::color_value_t expected;
    } cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, {0.52f, 0.48f, 0.56f, 0.64f}},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, {0.6f, 0.64f, 0.88f, 0.96f}},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, {0, 0.16f, 0.72f, 0.64f}},
        {D3DBLEND_ONE, D3DBLEND_DESTALPHA, D3DBLENDOP_SUBTRACT, {0.84f, 0.28f, 0, 0}},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, {0.2f, 0.24f, 0.16f, 0.32f}},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD, {0, 0.16f, 0.64f, 0.48f}},
        {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD, {0.16f, 0.24f, 0.16f, 0.16f}},
        {D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTALPHA, D3DBLENDOP_ADD, {0.24f, 0.32f, 0.32f, 0.48f}},
    };
    set({{D3DRS_ALPHABLENDENABLE, true}});
    for (const auto& c : cases) {
        // Each case needs the destination afresh, or it would blend onto the result of the one
        // before. Depth needs no clear, as a quad at the same depth passes again.
        device.clear(D3DCLEAR_TARGET, destination);
        set({{D3DRS_SRCBLEND, c.source}, {D3DRS_DESTBLEND, c.destination}, {D3DRS_BLENDOP, c.operation}});
        EXPECT_THAT(drawn(source), IsColor(c.expected.packed())) << c.source << " " << c.destination;
    }

    // Alpha by its own rule: 0.4 * 0.6 + 0.8 * 0.8.
    device.clear(D3DCLEAR_TARGET, destination);
    set({{D3DRS_SEPARATEALPHABLENDENABLE, true},
         {D3DRS_SRCBLENDALPHA, D3DBLEND_INVSRCALPHA},
         {D3DRS_DESTBLENDALPHA, D3DBLEND_DESTALPHA}});
    // The colour factors are still those of the last case in the table, so red, green and blue
    // repeat its result and only alpha changes, to 0.24 + 0.64 = 0.88. Reordering the table would
    // change this expectation.
    EXPECT_THAT(drawn(source), IsColor(gfx::color_value_t{0.24f, 0.32f, 0.32f, 0.88f}.packed()));
}

TEST_F(PixelStates, TargetWithoutAlphaCountsAsOpaque) {
    ASSERT_EQ(device.reset({.back_buffer_size = everywhere.size()}), S_OK);
    // Tries to leave an alpha of 0 behind. The next draw scales its source by the target's alpha,
    // so green would turn black if that 0 were kept and read back.
    drawn(0x00000000);
    set({{D3DRS_ALPHABLENDENABLE, true}, {D3DRS_SRCBLEND, D3DBLEND_DESTALPHA}});
    EXPECT_EQ(drawn(green), green);
}

TEST_F(PixelStates, TextureStagesCombine) {
    struct setting_t {
        unsigned stage;
        D3DTEXTURESTAGESTATETYPE state;
        std::uint32_t value;
    };
    // Red, green, blue, alpha: the texel is (1, 0.6, 0.2, 0.4), the vertices (0.2, 0.4, 0.8, 0.8),
    // the factor (0.4, 0.4, 0.4, 0.2).
    const auto texel = make_texture(image_t({1, 1}, 0x66ff9933));
    constexpr color_t diffuse = 0xcc3366cc;
    const struct {
        const char* name;
        // The texel is bound to this many stages, counted from stage 0; the stages after them have
        // no texture.
        unsigned textured_stages;
        std::vector<setting_t> settings;
        // Clamping shows in the case of that name: stage 0 adds 1 + 0.2 for red and holds it at 1,
        // so the factor leaves 0.4, where 1.2 would have led to 0.48. In the disabled case, stage
        // 1 has an operation but does not run, because stage 0 ends the chain.
        gfx::color_value_t expected;
    } cases[] = {
        {"default", 1, {}, {0.2f, 0.24f, 0.16f, 0.4f}},
        {"no texture", 0, {}, {0.2f, 0.4f, 0.8f, 0.8f}},
        {"disabled",
         3,
         {{0, D3DTSS_COLOROP, D3DTOP_DISABLE}, {1, D3DTSS_COLOROP, D3DTOP_ADD}},
         {0.2f, 0.4f, 0.8f, 0.8f}},
        {"2x and 4x",
         1,
         {{0, D3DTSS_COLOROP, D3DTOP_MODULATE4X}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X}},
         {0.8f, 0.96f, 0.64f, 0.64f}},
        {"each stage clamps",
         3,
         {{0, D3DTSS_COLOROP, D3DTOP_ADD},
          {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
          {1, D3DTSS_COLORARG1, D3DTA_TFACTOR},
          {2, D3DTSS_COLOROP, D3DTOP_MODULATE},
          {2, D3DTSS_ALPHAOP, D3DTOP_MODULATE}},
         {0.4f, 0.24f, 0.08f, 0.16f}},
        {"inverted, then tinted by a stage without texture",
         1,
         {{0, D3DTSS_CONSTANT, 0xffffffff},
          {0, D3DTSS_COLOROP, D3DTOP_SUBTRACT},
          {0, D3DTSS_COLORARG1, D3DTA_CONSTANT},
          {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},
          {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
          {1, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
          {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
          {1, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE}},
         {0, 0.16f, 0.64f, 0.32f}},
        {"toward the factor by current alpha",
         1,
         {{1, D3DTSS_COLOROP, D3DTOP_BLENDCURRENTALPHA},
          {1, D3DTSS_COLORARG1, D3DTA_CURRENT},
          {1, D3DTSS_COLORARG2, D3DTA_TFACTOR},
          {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
          {1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR}},
         {0.32f, 0.336f, 0.304f, 0.2f}},
        {"by way of the temporary",
         1,
         {{0, D3DTSS_RESULTARG, D3DTA_TEMP}, {1, D3DTSS_COLOROP, D3DTOP_ADD}, {1, D3DTSS_COLORARG1, D3DTA_TEMP}},
         {0.4f, 0.64f, 0.96f, 0.8f}},
    };
    set({{D3DRS_TEXTUREFACTOR, 0x33666666}});
    // Taken after the texture factor is set, so restoring it keeps the factor for each case.
    const gfx::device_state_t defaults = device;
    for (const auto& c : cases) {
        // Clears away the textures and stage settings of the previous case. Without it, the case
        // with no texture would still sample the texel bound by the default one.
        device.restore(defaults);
        for (unsigned stage = 0; stage < c.textured_stages; ++stage) {
            device.set_texture(stage, texel);
        }
        for (const auto& [stage, state, value] : c.settings) {
            device.set_texture_stage_state(stage, state, value);
        }
        // In the temporary case, stage 0 writes its product aside and the current colour stays the
        // vertex colour. Stage 1 adds the two, so red is 0.2 + 0.2 = 0.4, and alpha is the
        // vertex's 0.8 rather than the texel's 0.4.
        EXPECT_THAT(drawn(diffuse), IsColor(c.expected.packed())) << c.name;
    }
}

TEST_F(PixelStates, AlphaTestComparesWholeBytes) {
    // Each string has one mark for the alphas 95, 96 and 97 in turn, against a reference of 96; a
    // plus means the pixel was drawn.
    const std::pair<D3DCMPFUNC, std::string_view> passes_95_96_97[] = {
        {D3DCMP_NEVER, "---"},   {D3DCMP_LESS, "+--"},     {D3DCMP_EQUAL, "-+-"},        {D3DCMP_LESSEQUAL, "++-"},
        {D3DCMP_GREATER, "--+"}, {D3DCMP_NOTEQUAL, "+-+"}, {D3DCMP_GREATEREQUAL, "-++"}, {D3DCMP_ALWAYS, "+++"},
    };
    set({{D3DRS_ALPHATESTENABLE, true}, {D3DRS_ALPHAREF, 96}});
    for (const auto& [function, expected] : passes_95_96_97) {
        set({{D3DRS_ALPHAFUNC, function}});
        std::string passed;
        for (const int alpha : {95, 96, 97}) {
            // Black marks a rejected pixel, so the red of an earlier pass must be gone before each
            // draw.
            device.clear(D3DCLEAR_TARGET, black);
            passed += drawn(gfx::with_alpha(red, alpha)) != black ? '+' : '-';
        }
        EXPECT_EQ(passed, expected) << function;
    }
}

TEST_F(PixelStates, DepthTestWriteAndBias) {
    EXPECT_EQ(drawn(red, 0.5f), red);
    EXPECT_EQ(drawn(green, 0.6f), red);
    // An equal depth passes, so the second quad at 0.5 replaces the first.
    EXPECT_EQ(drawn(green, 0.5f), green);

    set({{D3DRS_ZWRITEENABLE, false}});
    EXPECT_EQ(drawn(blue, 0.1f), blue);
    // Blue was shown at 0.1 but left no depth, so the buffer still holds 0.5 and red at 0.4
    // passes.
    EXPECT_EQ(drawn(red, 0.4f), red);

    device.set_render_state_float(D3DRS_DEPTHBIAS, -0.125f);
    // The bias is added before the comparison with 0.5: 0.63 - 0.125 = 0.505 fails, while 0.62 -
    // 0.125 = 0.495 passes.
    EXPECT_EQ(drawn(green, 0.63f), red);
    EXPECT_EQ(drawn(green, 0.62f), green);

    // A clear is not held back by the write switch.
    device.clear(D3DCLEAR_ZBUFFER, 0, 0.9f);
    // With the bias this quad lies at 0.825, in front of the cleared 0.9 but behind the old 0.5.
    // It shows only if the clear took effect.
    EXPECT_EQ(drawn(blue, 0.95f), blue);

    set({{D3DRS_ZENABLE, false}});
    EXPECT_EQ(drawn(red, 7), red) << "depth that is not tested does not clip";
}

TEST_F(PixelStates, StencilMarksWhereLaterDrawsShow) {
    set({{D3DRS_STENCILENABLE, true},
         {D3DRS_STENCILFUNC, D3DCMP_EQUAL},
         {D3DRS_STENCILPASS, D3DSTENCILOP_INCR},
         {D3DRS_COLORWRITEENABLE, 0}});
    draw_quad({0, 0, 2, 1}, red);
    // Pixel 1 already holds 1 and no longer equals the reference 0, so it is not raised again. The
    // first three pixels end at 1, the fourth stays 0.
    draw_quad({1, 0, 3, 1}, red);

    set({{D3DRS_STENCILREF, 1}, {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP}, {D3DRS_COLORWRITEENABLE, 0xf}});
    device.clear(D3DCLEAR_STENCIL, 0, 1, 5, std::array{math::rect_t{2, 0, 3, 1}});
    // Clearing depth alone must leave the stencil values, now 1, 1, 5 and 0, as they are.
    device.clear(D3DCLEAR_ZBUFFER, 0);
    draw_quad(everywhere, green);
    EXPECT_EQ(device.back_buffer().read({{0, 0, 4, 1}}), image_t({4, 1}, {green, green, black, black}));

    set({{D3DRS_STENCILMASK, 3}});
    // The mask applies to both sides of the comparison: 5 & 3 = 1 equals the reference, so the
    // third pixel now passes too. The fourth still holds 0.
    draw_quad(everywhere, blue);
    EXPECT_EQ(device.back_buffer().read({{0, 0, 4, 1}}), image_t({4, 1}, {blue, blue, blue, black}));
    // Marking by a depth test that always fails, where the alpha test lets a pixel through.
    set({{D3DRS_STENCILMASK, 0xffffffff},
         {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
         {D3DRS_STENCILZFAIL, D3DSTENCILOP_REPLACE},
         {D3DRS_STENCILREF, 9},
         {D3DRS_ZFUNC, D3DCMP_NEVER},
         {D3DRS_ZWRITEENABLE, false},
         {D3DRS_ALPHATESTENABLE, true},
         {D3DRS_ALPHAFUNC, D3DCMP_GREATER}});
    draw_quad({0, 1, 2, 2}, red);
    // The alpha test rejects this quad before the depth test can fail, so its pixels get no 9. The
    // first quad has full alpha and marks its two.
    draw_quad({2, 1, 4, 2}, gfx::with_alpha(red, 0));
    EXPECT_EQ(device.back_buffer().read({{0, 1, 4, 2}}), image_t({4, 1}, black)) << "nothing is drawn";
    set({{D3DRS_ZFUNC, D3DCMP_ALWAYS}, {D3DRS_STENCILFUNC, D3DCMP_EQUAL}, {D3DRS_ALPHATESTENABLE, false}});
    // The reference is still 9, so green appears just where the failing depth test left its mark.
    draw_quad(everywhere, green);
    EXPECT_EQ(device.back_buffer().read({{0, 1, 4, 2}}), image_t({4, 1}, {green, green, black, black}));
}

// A clear of depth and stencil that nothing has touched since the last whole clear to the same values is left out;
// whatever may have changed them makes the next clear count again.
TEST_F(PixelStates, ClearsDepthAndStencilAgainOnceAnythingMayHaveChangedThem) {
    // The depth test's third mode, which is not named among our states, still writes depth.
    constexpr std::uint32_t depth_by_w = 2;
    const auto other_depth = device.create_surface(everywhere.size(), D3DFMT_D24S8, D3DUSAGE_DEPTHSTENCIL).object;
    const gfx::surface_t depth = device.depth_stencil();
    // Each entry changes depth or stencil in a different way, between two whole clears to the same
    // values.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a draw that writes depth", [&] { drawn(red, 0.2f); }},
        {"a draw that writes depth tested by w",
         [&] {
             set({{D3DRS_ZENABLE, depth_by_w}});
             drawn(red, 0.2f);
         }},
        {"a draw that marks stencil",
         [&] {
             set({{D3DRS_ZENABLE, false}, {D3DRS_STENCILENABLE, true}, {D3DRS_STENCILPASS, D3DSTENCILOP_INCR}});
             drawn(red);
         }},
        {"a clear of part of it", [&] { device.clear(D3DCLEAR_ZBUFFER, 0, 0.2f, 0, std::array{everywhere}); }},
        {"a whole clear to other values", [&] { device.clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.2f, 3); }},
        {"another depth buffer", [&] { device.set_depth_stencil(other_depth); }},
    };
    for (const auto& [change, make] : cases) {
        SCOPED_TRACE(change);
        device.set_depth_stencil(other_depth);
        // The spare buffer gets values that fail the final check, so the case that switches to it
        // passes only if the second clear reaches that buffer.
        device.clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.1f, 7);
        device.set_depth_stencil(depth);
        // This is the clear that the later one repeats, with depth 1 and stencil 0.
        device.clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0);
        make();
        device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, black);
        // Passes only over depth 1 and stencil 0.
        set({{D3DRS_ZENABLE, true},
             {D3DRS_ZWRITEENABLE, false},
             {D3DRS_STENCILENABLE, true},
             {D3DRS_STENCILFUNC, D3DCMP_EQUAL},
             {D3DRS_STENCILREF, 0},
             {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP}});
        // A leftover depth of 0.1 or 0.2 would hide a quad at 0.6, and a leftover stencil of 1, 3
        // or 7 would not equal 0. Black here means the clear was skipped.
        EXPECT_EQ(drawn(green, 0.6f), green);
        set({{D3DRS_ZWRITEENABLE, true}, {D3DRS_STENCILENABLE, false}});
    }
}

// What leaves depth and stencil alone binds no depth buffer to a target newly drawn into; what tests them again finds
// the buffer as it was left.
TEST_F(PixelStates, DepthAndStencilTestedAfterDrawsThatLeftThemAloneMeetWhatTheBufferHolds) {
    const auto other = device.create_surface(everywhere.size(), D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    // Leaves a depth of 0.5 and a stencil of 1 in the buffer, the two values that the checks below
    // look for after each change of target.
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, black, 0.5f, 1);
    set({{D3DRS_ZENABLE, false}});
    ASSERT_EQ(device.set_render_target(other), S_OK);
    draw_quad(everywhere, red);
    ASSERT_EQ(device.set_render_target(device.back_buffer()), S_OK);
    device.clear(D3DCLEAR_TARGET, blue);
    EXPECT_EQ(drawn(red, 0.9f), red) << "an untested draw meets no depth";

    set({{D3DRS_ZENABLE, true}, {D3DRS_ZWRITEENABLE, false}});
    // Depth is still 0.5 after the trip to the other target: 0.6 is hidden and 0.4 is shown.
    // Writing is off, so neither draw alters it.
    EXPECT_EQ(drawn(green, 0.6f), red);
    EXPECT_EQ(drawn(green, 0.4f), green);

    set({{D3DRS_ZENABLE, false}});
    ASSERT_EQ(device.set_render_target(other), S_OK);
    draw_quad(everywhere, red);
    ASSERT_EQ(device.set_render_target(device.back_buffer()), S_OK);
    set({{D3DRS_STENCILENABLE, true}, {D3DRS_STENCILFUNC, D3DCMP_EQUAL}, {D3DRS_STENCILREF, 0}});
    // The stored stencil is 1, so reference 0 rejects blue and green stays; reference 1 then lets
    // it through.
    EXPECT_EQ(drawn(blue), green);
    set({{D3DRS_STENCILREF, 1}});
    EXPECT_EQ(drawn(blue), blue);
}

TEST_F(PixelStates, TargetLargerThanTheDepthBufferIsDrawnAndTestedEverywhere) {
    const auto target = device.create_surface({32, 32}, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET).object;
    ASSERT_EQ(device.set_render_target(target), S_OK);
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, blue);
    draw_quad(target.bounds(), green, 0.2f);
    // Red comes second and lies farther away, so it must lose everywhere. If depth were tested
    // only in the 8 x 8 corner that the device's own buffer covers, red would show in the rest.
    draw_quad(target.bounds(), red, 0.8f);
    EXPECT_EQ(target.read(), image_t({32, 32}, green));
}

} // namespace
