/*
 * Guards that change Direct3D device state for menu drawing and put it back when they end.
 * DrawStateScope sets the common states, and ClipScope sets the scissor rectangle, which can be
 * lifted and put back midway. Nested clips must end in reverse order, because each restores the
 * state it found when it was made.
 */
#include "ui/menu2/look/scopes.h"

#include "device/d3d/app.h"

#include <utility>

namespace menu2 {
namespace {

// Depth testing is enabled, but with the function at always and writing off it neither rejects a
// pixel nor records one.
constexpr std::pair<D3DRENDERSTATETYPE, std::uint32_t> menu_render_states[] = {
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_LIGHTING, false},
    {D3DRS_ZENABLE, true},
    {D3DRS_ZWRITEENABLE, false},
    {D3DRS_ZFUNC, D3DCMP_ALWAYS},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_ALPHABLENDENABLE, true},
    {D3DRS_ALPHATESTENABLE, false},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_SCISSORTESTENABLE, false},
    {D3DRS_STENCILENABLE, false},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xffffffff},
    {D3DRS_STENCILWRITEMASK, 0xffffffff},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
};

} // namespace

saved_texture_t::saved_texture_t() : saved_(D3D_Device().texture(0)) {}

saved_texture_t::~saved_texture_t() {
    D3D_Device().set_texture(0, saved_);
}

DrawStateScope::DrawStateScope(bool linear_filter) {
    for (const auto& [state, value] : menu_render_states) {
        states_.render(state, value);
    }
    states_.sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP).sampler(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    const D3DTEXTUREFILTERTYPE filter = linear_filter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    states_.sampler(0, D3DSAMP_MINFILTER, filter).sampler(0, D3DSAMP_MAGFILTER, filter);
    states_.fvf();
}

// The outer rectangle and flag are read in the initializers, before Apply() overwrites them.
ClipScope::ClipScope(const math::rect_t& clip)
    : clip_(clip), outer_clip_(D3D_Device().scissor_rect()),
      outer_enabled_(D3D_Device().render_state(D3DRS_SCISSORTESTENABLE) != 0) {
    Apply();
}

void ClipScope::Change(const math::rect_t& clip) {
    clip_ = clip;
    // Without this, Apply() would take a clip already in force as done and leave the old rectangle
    // set. The saved outer state is not read again, so Close() still returns to it.
    applied_ = false;
    Apply();
}

void ClipScope::Apply() {
    if (!std::exchange(applied_, true)) {
        D3D_Device().set_scissor_rect(clip_);
        D3D_Device().set_render_state(D3DRS_SCISSORTESTENABLE, true);
    }
}

void ClipScope::Close() {
    // The flag makes a second call do nothing, as when the destructor follows an explicit Close().
    if (std::exchange(applied_, false)) {
        D3D_Device().set_scissor_rect(outer_clip_);
        D3D_Device().set_render_state(D3DRS_SCISSORTESTENABLE, outer_enabled_);
    }
}

} // namespace menu2
