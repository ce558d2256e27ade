/*
 * Checks the decision whether drawing a black texel would leave the render target as it was. Each
 * case starts from one known set of device states, a pass that darkens the target, changes it and
 * asks for the answer on a given target format. The answer is yes when black stays black through
 * the texture stage and the blend then returns the target's own value, with nothing else written.
 * The cases that change one setting show which setting tips the answer.
 */
#include "platform/graphics/blank_texels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using gfx::device_state_t;

/// The argument modifier that takes one minus the colour.
constexpr std::uint32_t complement = 0x10;

/// The message text's shadow pass: darkening by the texel, one texel a pixel, times the vertex colour.
device_state_t darkening() {
    // With these factors the result is target x (1 - source), so a source of 0 gives back the
    // target exactly.
    device_state_t states;
    states.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
    states.set_render_state(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    states.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
    states.set_render_state(D3DRS_ZENABLE, 0);
    // All four channels are written, so the target's format decides whether alpha matters.
    states.set_render_state(D3DRS_COLORWRITEENABLE, 0xf);
    states.set_render_state(D3DRS_FOGENABLE, 0);
    states.set_render_state(D3DRS_SPECULARENABLE, 0);
    for (const auto state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER}) {
        // Point sampling takes one texel as it is. A filter could mix a black texel with brighter
        // neighbours.
        states.set_sampler_state(0, state, D3DTEXF_POINT);
    }
    states.set_sampler_state(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // Texel times vertex colour: black stays black whatever the vertex colour is.
    states.set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    states.set_texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    states.set_texture_stage_state(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Ending the chain here makes the first stage's result the final colour.
    states.set_texture_stage_state(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    return states;
}

TEST(BlankTexels, LeaveTheTargetOnlyWhereNothingTurnsBlackIntoColour) {
    // Both helpers return a change to be applied later, and it copies its arguments, so it stays
    // valid inside the table.
    const auto render = [](D3DRENDERSTATETYPE state, std::uint32_t value) {
        return [=](device_state_t& states) { states.set_render_state(state, value); };
    };
    const auto stage = [](unsigned index, D3DTEXTURESTAGESTATETYPE state, std::uint32_t value) {
        return [=](device_state_t& states) { states.set_texture_stage_state(index, state, value); };
    };
    // With a black source, adding gives 0 + target x 1, and reverse subtraction gives target x 1 -
    // 0; both keep the target. Subtracting the other way gives 0 less the target, the minimum
    // gives 0, and multiplying by the source gives 0, so those lose it. A blend by source alpha
    // depends on a value that the black colour does not fix. Writing alpha matters only where the
    // format has an alpha channel, which is why the same unchanged states give different answers
    // for the two formats.
    const struct {
        const char* what;
        std::function<void(device_state_t&)> change;
        D3DFORMAT target;
        bool kept;
    } cases[] = {
        {"darkening", [](device_state_t&) {}, D3DFMT_X8R8G8B8, true},
        {"adding", render(D3DRS_SRCBLEND, D3DBLEND_ONE), D3DFMT_X8R8G8B8, true},
        {"adding whole", render(D3DRS_DESTBLEND, D3DBLEND_ONE), D3DFMT_X8R8G8B8, true},
        {"taking away", render(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT), D3DFMT_X8R8G8B8, true},
        {"the texel alone", stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3DFMT_X8R8G8B8, true},
        {"alpha that is not written", render(D3DRS_COLORWRITEENABLE, 0x7), D3DFMT_A8R8G8B8, true},
        {"depth tested, not written",
         [](device_state_t& states) {
             // A depth test may reject pixels, but that also leaves the target alone, so testing
             // without writing is harmless.
             states.set_render_state(D3DRS_ZENABLE, 1);
             states.set_render_state(D3DRS_ZWRITEENABLE, 0);
         },
         D3DFMT_X8R8G8B8, true},
        {"alpha written: the alpha factors clear it", [](device_state_t&) {}, D3DFMT_A8R8G8B8, false},
        {"a float target", [](device_state_t&) {}, D3DFMT_R32F, false},
        {"blending off", render(D3DRS_ALPHABLENDENABLE, 0), D3DFMT_X8R8G8B8, false},
        {"the least of both", render(D3DRS_BLENDOP, D3DBLENDOP_MIN), D3DFMT_X8R8G8B8, false},
        {"the pixel less the target", render(D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT), D3DFMT_X8R8G8B8, false},
        {"over", render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3DFMT_X8R8G8B8, false},
        {"multiplying by the pixel", render(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR), D3DFMT_X8R8G8B8, false},
        {"fog", render(D3DRS_FOGENABLE, 1), D3DFMT_X8R8G8B8, false},
        {"highlights", render(D3DRS_SPECULARENABLE, 1), D3DFMT_X8R8G8B8, false},
        {"depth written",
         [](device_state_t& states) {
             // Now a black texel leaves a mark in the depth buffer even though the colour stays
             // the same, so it cannot be skipped.
             states.set_render_state(D3DRS_ZENABLE, 1);
             states.set_render_state(D3DRS_ZWRITEENABLE, 1);
         },
         D3DFMT_X8R8G8B8, false},
        {"stencil", render(D3DRS_STENCILENABLE, 1), D3DFMT_X8R8G8B8, false},
        {"the vertex colour alone", stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2), D3DFMT_X8R8G8B8, false},
        {"the texel plus the vertex colour", stage(0, D3DTSS_COLOROP, D3DTOP_ADD), D3DFMT_X8R8G8B8, false},
        {"the texel turned over", stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | complement), D3DFMT_X8R8G8B8, false},
        {"a second stage", stage(1, D3DTSS_COLOROP, D3DTOP_ADD), D3DFMT_X8R8G8B8, false},
        {"a result kept aside", stage(0, D3DTSS_RESULTARG, D3DTA_TEMP), D3DFMT_X8R8G8B8, false},
        {"filtered", [](device_state_t& states) { states.set_sampler_state(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); },
         D3DFMT_X8R8G8B8, false},
    };
    for (const auto& [what, change, target, kept] : cases) {
        // Built anew for each case, so no change carries over into the next.
        device_state_t states = darkening();
        change(states);
        // The case's description is printed on failure, since the loop gives no other sign of
        // which one it was.
        EXPECT_EQ(gfx::black_texels_keep_target(states, target), kept) << what;
    }
}

} // namespace
