/*
 * Checks two predicates that work on a bare gfx::device_state_t, with no window or device behind
 * it: whether draws may be put in another order, and whether a draw of a given colour leaves its
 * target as it was. Both tables start from the same list of additive states and lay each row's
 * changes over it, so a row names just what differs. The later value for a state replaces the
 * earlier one, which is why the base goes in first. A third, short test holds the states still and
 * varies the target's format.
 */
#include "platform/graphics/blend_order.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using states_t = std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>>;

// Adding the drawn pixel's share, with nothing written to depth or stencil.
const states_t adding{{D3DRS_ALPHABLENDENABLE, 1},
                      {D3DRS_ZWRITEENABLE, 0},
                      {D3DRS_STENCILENABLE, 0},
                      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
                      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                      {D3DRS_DESTBLEND, D3DBLEND_ONE}};

// Builds a fresh state for each call, so no row inherits from the one before. The default target
// stores no alpha, yet the row with "alpha over on its own" still expects false there: a separate
// alpha blend counts whatever the format.
bool order_free(const states_t& changes, D3DFORMAT target = D3DFMT_X8R8G8B8) {
    gfx::device_state_t states;
    for (const auto& [state, value] : adding) {
        states.set_render_state(state, value);
    }
    for (const auto& [state, value] : changes) {
        states.set_render_state(state, value);
    }
    return gfx::draw_order_free(states, target);
}

// A row is free when two draws over the same pixel give one result in either order. Adding gives t
// + s1 + s2 both ways. "Over" does not: on a black target, white at half alpha and then black at
// half alpha leaves 0.25, while black first and white second leaves 0.5. Writing depth or using
// stencil makes a row ordered as well, even though its colours would still commute.
TEST(BlendOrder, OnlyBlendsThatCommuteLetDrawsComeInAnyOrder) {
    const struct {
        const char* what;
        // Laid over the additive base, so an empty list tests the base itself. Squaring needs two
        // changes: with factors zero and the target's colour the result is 0 * s + t * t, which
        // does not contain the drawn pixel at all.
        states_t changes;
        bool free;
    } cases[] = {
        {"adding", {}, true},
        {"taking away from the target", {{D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT}}, true},
        {"adding the pixel whole", {{D3DRS_SRCBLEND, D3DBLEND_ONE}}, true},
        {"the least of both, whatever the factors",
         {{D3DRS_BLENDOP, D3DBLENDOP_MIN}, {D3DRS_DESTBLEND, D3DBLEND_ZERO}},
         true},
        {"the greatest of both", {{D3DRS_BLENDOP, D3DBLENDOP_MAX}}, true},
        {"squaring the target, the same for every pixel",
         {{D3DRS_SRCBLEND, D3DBLEND_ZERO}, {D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR}},
         true},
        {"blending off: the last pixel wins", {{D3DRS_ALPHABLENDENABLE, 0}}, false},
        {"over", {{D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}, false},
        {"multiplying by the pixel", {{D3DRS_SRCBLEND, D3DBLEND_ZERO}, {D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR}}, false},
        {"the pixel less the target", {{D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT}}, false},
        {"adding a share of the target", {{D3DRS_SRCBLEND, D3DBLEND_DESTALPHA}}, false},
        {"depth written", {{D3DRS_ZWRITEENABLE, 1}}, false},
        {"stencil on", {{D3DRS_STENCILENABLE, 1}}, false},
        {"alpha squared on its own",
         {{D3DRS_SEPARATEALPHABLENDENABLE, 1},
          {D3DRS_BLENDOPALPHA, D3DBLENDOP_REVSUBTRACT},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO},
          {D3DRS_DESTBLENDALPHA, D3DBLEND_DESTALPHA}},
         true},
        {"alpha over on its own",
         {{D3DRS_SEPARATEALPHABLENDENABLE, 1},
          {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHA},
          {D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA}},
         false},
    };
    // The row's description is streamed into the failure message, since otherwise a failing row
    // could not be told from its neighbours.
    for (const auto& [what, changes, free] : cases) {
        EXPECT_EQ(order_free(changes), free) << what;
    }
}

// No changes are passed, so the states are the ones the table above accepts and the format alone
// decides the answer.
TEST(BlendOrder, FloatTargetsKeepTheOrder) {
    EXPECT_TRUE(order_free({}, D3DFMT_A8R8G8B8));
    EXPECT_TRUE(order_free({}, D3DFMT_A8));
    // Float sums round differently in another order.
    EXPECT_FALSE(order_free({}, D3DFMT_R16F));
    // Take a half float target holding 1 and draws that add 2048 and 1. The large one first gives
    // 2049, which rounds to 2048, and adding 1 rounds back to 2048 again; the small one first
    // gives 2 and then 2050.
    EXPECT_FALSE(order_free({}, D3DFMT_R32F));
}

// One override for one texture stage. The stage is kept with the state because the same state
// exists once per stage, unlike the render states in states_t.
struct stage_change_t {
    unsigned stage;
    D3DTEXTURESTAGESTATETYPE state;
    std::uint32_t value;
};

// A draw is inert when blending it gives back the target's own value. With the base states a clear
// pixel gives c * 0 + t * 1 = t, "over" gives c * 0 + t * (1 - 0) = t, and the reversed
// subtraction gives t - 0. The vertex colour can vouch for this without a look at the texture as
// long as the stage multiplies the two, since zero times any texel is still zero.
TEST(BlendOrder, ADrawAddsNothingOnlyWhereItsColourReachesTheBlendAsZero) {
    // Vertices with XYZRHW are already placed on the screen and are not lit, so the lighting row
    // expects true for this format and false for the world one, where lighting would replace the
    // vertex colour.
    constexpr std::uint32_t screen = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    constexpr std::uint32_t world = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    // White with no alpha: the colour itself is not zero, so it vanishes just where alpha weights
    // it. Black below is the opposite, zero in colour but with full alpha.
    constexpr std::uint32_t clear = 0x00ffffff;
    constexpr std::uint32_t black = 0xff000000;
    const struct {
        const char* what;
        states_t changes;
        std::vector<stage_change_t> stages;
        std::uint32_t fvf;
        // Decides whether alpha matters. Opaque black added whole puts 0xff into the alpha of an
        // A8R8G8B8 target and so changes it, while an X8R8G8B8 target has no alpha to change.
        D3DFORMAT target;
        std::uint32_t colour;
        bool inert;
    } cases[] = {
        {"clear, added by its alpha", {}, {}, screen, D3DFMT_A8R8G8B8, clear, true},
        {"clear, over", {{D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}, {}, screen, D3DFMT_A8R8G8B8, clear, true},
        {"clear, taken away", {{D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT}}, {}, world, D3DFMT_A8R8G8B8, clear, true},
        {"almost clear", {}, {}, screen, D3DFMT_A8R8G8B8, 0x01ffffff, false},
        {"black, added whole", {{D3DRS_SRCBLEND, D3DBLEND_ONE}}, {}, screen, D3DFMT_X8R8G8B8, black, true},
        {"black, added whole where alpha is kept",
         {{D3DRS_SRCBLEND, D3DBLEND_ONE}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         black,
         false},
        {"black and clear, added whole where alpha is kept",
         {{D3DRS_SRCBLEND, D3DBLEND_ONE}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         0,
         true},
        {"black, added by its alpha", {}, {}, screen, D3DFMT_X8R8G8B8, black, true},
        {"black, over", {{D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}, {}, screen, D3DFMT_X8R8G8B8, black, false},
        {"clear, blending off", {{D3DRS_ALPHABLENDENABLE, 0}}, {}, screen, D3DFMT_A8R8G8B8, clear, false},
        {"clear, the greatest of both", {{D3DRS_BLENDOP, D3DBLENDOP_MAX}}, {}, screen, D3DFMT_A8R8G8B8, clear, false},
        {"clear, the pixel less the target",
         {{D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, added by its complement",
         {{D3DRS_SRCBLEND, D3DBLEND_INVSRCALPHA}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, depth written",
         {{D3DRS_ZENABLE, 1}, {D3DRS_ZWRITEENABLE, 1}},
         {},
         world,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, depth on but not written", {{D3DRS_ZENABLE, 1}}, {}, world, D3DFMT_A8R8G8B8, clear, true},
        {"clear, stencil on", {{D3DRS_STENCILENABLE, 1}}, {}, screen, D3DFMT_A8R8G8B8, clear, false},
        {"clear, alpha from the texture alone",
         {},
         {{0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, alpha of the vertex alone",
         {},
         {{0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         true},
        {"clear, alpha added to the texture's",
         {},
         {{0, D3DTSS_ALPHAOP, D3DTOP_ADD}},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, a second stage", {}, {{1, D3DTSS_COLOROP, D3DTOP_MODULATE}}, screen, D3DFMT_A8R8G8B8, clear, false},
        {"clear, kept aside for a later stage",
         {},
         {{0, D3DTSS_RESULTARG, D3DTA_TEMP}},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, the stages off", {}, {{0, D3DTSS_COLOROP, D3DTOP_DISABLE}}, screen, D3DFMT_A8R8G8B8, clear, true},
        {"no vertex colour: white", {}, {}, D3DFVF_XYZRHW | D3DFVF_TEX1, D3DFMT_A8R8G8B8, clear, false},
        {"clear, lit", {{D3DRS_LIGHTING, 1}}, {}, world, D3DFMT_A8R8G8B8, clear, false},
        {"clear, lit but placed on the screen", {{D3DRS_LIGHTING, 1}}, {}, screen, D3DFMT_A8R8G8B8, clear, true},
        {"black, fogged",
         {{D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_FOGENABLE, 1}},
         {},
         screen,
         D3DFMT_X8R8G8B8,
         black,
         false},
        {"clear, fogged", {{D3DRS_FOGENABLE, 1}}, {}, screen, D3DFMT_A8R8G8B8, clear, true},
        {"black, with a specular colour",
         {{D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_SPECULARENABLE, 1}},
         {},
         screen,
         D3DFMT_X8R8G8B8,
         black,
         false},
        {"clear, alpha over on its own",
         {{D3DRS_SEPARATEALPHABLENDENABLE, 1},
          {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
          {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
          {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         false},
        {"clear, alpha over on its own, alpha not written",
         {{D3DRS_SEPARATEALPHABLENDENABLE, 1}, {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}, {D3DRS_COLORWRITEENABLE, 7}},
         {},
         screen,
         D3DFMT_A8R8G8B8,
         clear,
         true},
    };
    for (const auto& c : cases) {
        gfx::device_state_t states;
        for (const auto& [state, value] : adding) {
            states.set_render_state(state, value);
        }
        // Set before the row's changes, so that the rows about lighting can turn it on again and
        // the others stay unlit.
        states.set_render_state(D3DRS_LIGHTING, 0);
        for (const auto& [state, value] : c.changes) {
            states.set_render_state(state, value);
        }
        // Vertex alpha has to take part in stage 0 for a clear vertex to give a clear pixel. The
        // row's own stage changes come afterwards and may replace this, as the row that selects
        // the texture's alpha alone does.
        states.set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        for (const auto& [stage, state, value] : c.stages) {
            states.set_texture_stage_state(stage, state, value);
        }
        // The last argument tells whether an effect pass runs; the whole table leaves it false, so
        // these rows speak of the fixed stages.
        EXPECT_EQ(gfx::inert_colours(states, c.target, c.fvf, false).hold(c.colour), c.inert) << c.what;
    }
    gfx::device_state_t states;
    for (const auto& [state, value] : adding) {
        states.set_render_state(state, value);
    }
    states.set_render_state(D3DRS_LIGHTING, 0);
    states.set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // First the setting of the table's opening row, which must hold, then the same with the flag
    // turned. The flag is the one difference, so it alone explains the second answer: a pass's
    // shader may make any colour out of a clear vertex.
    EXPECT_TRUE(gfx::inert_colours(states, D3DFMT_A8R8G8B8, screen, false).hold(clear));
    EXPECT_FALSE(gfx::inert_colours(states, D3DFMT_A8R8G8B8, screen, true).hold(clear)) << "an effect pass runs";
}

} // namespace
