/*
 * Sets up and tears down the shared ground of the effect tests: the engine's global masks and
 * flags, and a small device with a fixed camera. Effects live in process-wide state, so each
 * destructor clears them before the next test.
 */
#include "effect/support/effect_fixtures.h"

#include "effect/view.h"

namespace test {

effect_state_t::~effect_state_t() {
    CEffect::ClearAll();
    CEffect::UpdateMask = 0xffffffff;
    CEffect::DrawMask = 0xffffffff;
    CEffect::DrawingGroup = 16;
    CEffect::StageFlag = false;
}

effect_view_fixture_t::effect_view_fixture_t() : device_fixture_t({64, 64}) {
    D3D_SetViewport({0, 0, 64, 64, 0, 1});
    D3D_SetPerspective(math::pi / 2, 1, 1, 100);
    look_from({0, 0, -10});
    auto& device = D3D_Device();
    device.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Both faces are drawn, so tests need not care about winding.
    device.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    D3D_SetBaseStates();
}

// The body runs before the base destructor, so effects are cleared while the device fixture still
// exists.
effect_view_fixture_t::~effect_view_fixture_t() {
    CEffect::ClearAll();
    CEffect::UpdateMask = 0xffffffff;
    CEffect::StageFlag = false;
}

// The eye must not lie along the up vector, where a look-at has no defined sideways axis; pass
// another up to look straight down.
void effect_view_fixture_t::look_from(math::vec3_t eye, math::vec3_t up) {
    D3D_SetLookAt(eye, {}, up);
}

void effect_view_fixture_t::update_and_draw(std::int32_t group, double seconds) {
    CEffectView::Capture();
    CEffect::UpdateAll(0);
    // Skipped for 0 so that the effects see one update, not two.
    if (seconds != 0) {
        CEffect::UpdateAll(seconds);
    }
    clear();
    CEffect::DrawGroup(group, 1);
}

int effect_view_fixture_t::lit_pixels() {
    const gfx::image_t shot = screenshot();
    int count = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Alpha is masked out because cleared black may carry an alpha of its own.
            if ((shot.at(x, y) & 0x00ffffff) != 0) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace test
