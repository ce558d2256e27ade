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

TEST(BlendOrder, OnlyBlendsThatCommuteLetDrawsComeInAnyOrder) {
    const struct {
        const char* what;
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
    for (const auto& [what, changes, free] : cases) {
        EXPECT_EQ(order_free(changes), free) << what;
    }
}

TEST(BlendOrder, FloatTargetsKeepTheOrder) {
    EXPECT_TRUE(order_free({}, D3DFMT_A8R8G8B8));
    EXPECT_TRUE(order_free({}, D3DFMT_A8));
    // Float sums round differently in another order.
    EXPECT_FALSE(order_free({}, D3DFMT_R16F));
    EXPECT_FALSE(order_free({}, D3DFMT_R32F));
}

} // namespace
