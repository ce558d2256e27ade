/*
 * Draws the field's material groups in a fixed order: pocket marks, opaque groups, translucent
 * groups, then fading materials. When shadows are available, the opaque groups are gone through
 * again as casters and as receivers. The stages steer the material hooks through the shadow bits
 * in field_state().pass, and steer the device through render states that later steps build on, so
 * steps cannot be reordered freely. The field's draw hook is called between groups, and a false
 * from it ends the pass early while the closing calls still run.
 */
#include "field/drawing/material_pass.h"

#include "device/d3d/guards.h"
#include "device/model/model.h"
#include "field/drawing/field_resources.h"
#include "field/drawing/pass_states.h"
#include "field/map/field_state.h"

#include <algorithm>

namespace {

namespace flag = material_flag;
using enum material_blend_t;
using velmora::graphic::saved_states_t;

constexpr std::uint32_t ordinary = flag::plain | flag::trans;

/// The opaque materials are drawn for their colour, then into the shadow map, and then again to be darkened.
enum class stage_t { color, caster, receiver };

// The initializers read the device when the object is made, so it must be made before any filter
// is changed. Only stage 0 is read, but apply() sets both stages to its values.
struct filters_t {
    std::uint32_t min = D3D_Device().sampler_state(0, D3DSAMP_MINFILTER);
    std::uint32_t mag = D3D_Device().sampler_state(0, D3DSAMP_MAGFILTER);
    std::uint32_t anisotropy = D3D_Device().sampler_state(0, D3DSAMP_MAXANISOTROPY);

    /// Cheaper ones, for drawing in which the difference does not show.
    [[nodiscard]] filters_t reduced() const {
        // The filter constants rise from point (1) through linear (2) to anisotropic (3), so the
        // minimum turns 3 into 2 and leaves 1 alone.
        return {std::min<std::uint32_t>(min, D3DTEXF_LINEAR), std::min<std::uint32_t>(mag, D3DTEXF_LINEAR), 0};
    }

    void apply() const {
        for (const unsigned stage : {0u, 1u}) {
            D3D_Device().set_sampler_state(stage, D3DSAMP_MINFILTER, min);
            D3D_Device().set_sampler_state(stage, D3DSAMP_MAGFILTER, mag);
            D3D_Device().set_sampler_state(stage, D3DSAMP_MAXANISOTROPY, anisotropy);
        }
    }
};

bool in_use(material_blend_t group) {
    return CModel_GetLayerMax(static_cast<int>(group)) >= 0;
}

/// Opaque and fading materials are all skipped with the `copy` group.
bool is_skipped(material_blend_t group, std::uint32_t mask) {
    // Relies on the order of the enumerators: everything up to `mask` counts as opaque. The name
    // is qualified because the parameter hides it. Only a mask of exactly `trans` counts as
    // fading; the default mask of both flags does not.
    const bool opaque = group <= material_blend_t::mask || group == anti || mask == flag::trans;
    return field_state().group_skip[static_cast<int>(opaque ? copy : group)];
}

void draw_group(material_blend_t group, std::uint32_t mask = ordinary) {
    if (!is_skipped(group, mask)) {
        CModel_DrawModels({.layer = static_cast<int>(group), .mask = mask});
    }
}

void draw_sorted(material_blend_t group, std::uint32_t mask = ordinary) {
    if (!is_skipped(group, mask)) {
        CModel_DrawSorted(true, {.layer = static_cast<int>(group), .mask = mask});
    }
}

// Only pixels whose stencil value equals the reference are drawn. All states are left set, and
// callers turn just the stencil test off again.
void test_stencil(std::uint32_t reference, D3DSTENCILOP on_pass) {
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_STENCILENABLE, true);
    device.set_render_state(D3DRS_STENCILREF, reference);
    device.set_render_state(D3DRS_STENCILMASK, 0xffffffff);
    device.set_render_state(D3DRS_STENCILWRITEMASK, 0xffffffff);
    device.set_render_state(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device.set_render_state(D3DRS_STENCILPASS, on_pass);
    device.set_render_state(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    device.set_render_state(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
}

/// One pass. The steps that give a bool give false once the draw hook has ended it.
class material_pass_t {
public:
    explicit material_pass_t(CFieldMap* map) : map_(map) {}

    bool draw() {
        switch_states(true, {D3DRS_ZWRITEENABLE});
        D3D_Device().set_render_state(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        switch_states(false, {D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE});
        if (features_ & flag::clip) {
            mark_pockets();
        }
        // Fading materials come last and only if no hook has ended the pass.
        const bool whole = draw_opaque_stages() && draw_translucent();
        if (whole && (features_ & flag::trans)) {
            draw_fading();
        }
        // Needed on the early way out too, since the shadow stages and the translucent groups
        // leave the reduced filters set.
        filters_.apply();
        return whole;
    }

    [[nodiscard]] static D3DCULL back_faces() {
        // Mirroring reverses the winding of the faces, so the reflection culls the other side.
        return field_state().pass & field_pass::reflection ? D3DCULL_CW : D3DCULL_CCW;
    }

private:
    /// The shadow map, aimed for this pass; or null when the pass has no shadows.
    static FieldShadowMap* aimed_shadows() {
        FieldShadowMap* const shadows = field_resources().shadow_map.get();
        const std::optional<gfx::light_t> light = D3D_Device().light(0);
        // The pass must equal `main` exactly, with no other bit set. SetLight comes last in the
        // chain, so the map is aimed only when the other conditions hold.
        return shadows && field_state().pass == field_pass::main && light && shadows->SetLight(*light) ? shadows
                                                                                                       : nullptr;
    }

    [[nodiscard]] bool hook(material_blend_t group) const { return call_draw_hook(static_cast<int>(group), map_); }

    void mark_pockets() const {
        saved_states_t states;
        states.render(D3DRS_SHADEMODE, D3DSHADE_FLAT).render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, false);
        states.render(D3DRS_ALPHABLENDENABLE, true);
        // Zero times the source plus the whole destination leaves the colour as it was, and depth
        // is off, so only the stencil is written.
        set_blend_factors(D3DBLEND_ZERO, D3DBLEND_ONE);
        // Overlapping faces mark a pixel once: the first finds 0 and raises it to 1, and the next
        // finds 1, fails the test and keeps it. draw_pockets then looks for exactly 1.
        test_stencil(0, D3DSTENCILOP_INCR);
        filters_.reduced().apply();
        draw_group(copy, flag::clip);
        filters_.apply();
        switch_states(false, {D3DRS_STENCILENABLE});
    }

    static void draw_pockets(stage_t stage) {
        saved_states_t states;
        // The marks belong to the pixels of the view, so they are not tested while drawing into
        // the shadow map.
        if (stage != stage_t::caster) {
            test_stencil(1, D3DSTENCILOP_KEEP);
        }
        if (stage == stage_t::color) {
            states.render(D3DRS_ALPHABLENDENABLE, true);
            states.render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA).render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        draw_group(copy, flag::poket);
        switch_states(false, {D3DRS_STENCILENABLE});
    }

    void draw_cut_out(material_blend_t group, stage_t stage) const {
        if (!in_use(group)) {
            return;
        }
        filters_.reduced().apply();
        draw_group(group);
        // The shadow stages already run with the reduced filters, so only the colour stage goes
        // back to the full ones.
        if (stage == stage_t::color) {
            filters_.apply();
        }
    }

    // Undoes what an earlier draw_opaque leaves behind, such as blending switched on and culling
    // off, before the groups are gone through again.
    void begin_opaque_stage() const {
        set_cull_mode(cull_);
        switch_states(false, {D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE});
        set_blend_factors(D3DBLEND_ONE, D3DBLEND_ZERO);
    }

    bool draw_opaque(stage_t stage) const {
        if (features_ & flag::poket) {
            draw_pockets(stage);
        }
        draw_group(copy);

        set_cull_mode(D3DCULL_NONE);
        switch_states(true, {D3DRS_ALPHATESTENABLE});
        draw_cut_out(mask, stage);
        draw_group(anti);
        set_cull_mode(cull_);
        // Called once in every stage that gets this far, so a hook can run three times in a pass;
        // the shadow bits passed to it tell the stages apart.
        if (!hook(copy)) {
            return false;
        }

        // The shadow stages keep the factors already in force.
        if (stage == stage_t::color) {
            set_alpha_blend_factors();
        }
        switch_states(true, {D3DRS_ALPHABLENDENABLE});
        switch_states(false, {D3DRS_ALPHATESTENABLE});
        draw_sorted(copya);

        set_cull_mode(D3DCULL_NONE);
        switch_states(true, {D3DRS_ALPHATESTENABLE});
        draw_cut_out(copym, stage);
        // Fading materials cast here with the opaque ones, but receive shadows only later, in
        // draw_fading.
        if (stage == stage_t::caster && (features_ & flag::trans)) {
            set_cull_mode(cull_);
            draw_sorted(alpha, flag::trans);
        }
        switch_states(false, {D3DRS_ALPHATESTENABLE});
        return true;
    }

    bool draw_casters() const {
        shadows_->BeginCasterPass();
        // This bit makes FieldDrawSubset set up its material as a caster. It is cleared, and the
        // caster pass closed, even when a hook stops the drawing.
        field_state().pass |= field_pass::shadow_caster;
        const bool whole = draw_opaque(stage_t::caster);
        field_state().pass &= ~field_pass::shadow_caster;
        shadows_->EndCasterPass();
        return whole;
    }

    template <class Draw>
    bool draw_receivers(Draw draw) const {
        shadows_->BeginReceiverPass();
        field_state().pass |= field_pass::shadow_receiver;
        // The caster stage can end with culling off.
        set_cull_mode(cull_);
        const bool whole = draw();
        field_state().pass &= ~field_pass::shadow_receiver;
        shadows_->EndReceiverPass();
        return whole;
    }

    bool draw_opaque_stages() const {
        begin_opaque_stage();
        bool whole = draw_opaque(stage_t::color);
        if (whole && shadows_) {
            begin_opaque_stage();
            filters_.reduced().apply();
            shadows_->BeginEffect();
            // Receivers are drawn only after the casters are complete; EndEffect runs either way.
            whole = draw_casters() && draw_receivers([this] { return draw_opaque(stage_t::receiver); });
            shadows_->EndEffect();
        }
        return whole;
    }

    // Depth is still written here, so steps hide what later groups draw behind them. Blending is
    // switched on here for the groups that follow, which set only their factors.
    bool draw_step() const {
        set_cull_mode(D3DCULL_NONE);
        switch_states(true, {D3DRS_ALPHABLENDENABLE});
        switch_states(false, {D3DRS_ALPHATESTENABLE});
        set_alpha_blend_factors();
        draw_group(step);
        return hook(step);
    }

    bool draw_blended(material_blend_t group, std::uint32_t flags = ordinary) const {
        set_cull_mode(D3DCULL_NONE);
        set_alpha_blend_factors();
        switch_states(false, {D3DRS_ZWRITEENABLE});
        draw_sorted(group, flags);
        set_cull_mode(D3DCULL_NONE);
        return hook(group);
    }

    /// For the groups that add or take away light, and so are not lit themselves.
    bool draw_unlit(material_blend_t group, D3DBLEND source, D3DBLEND destination) const {
        saved_states_t states;
        states.render(D3DRS_FOGENABLE).render(D3DRS_SPECULARENABLE, false).render(D3DRS_LIGHTING, false);
        if (group == sub && D3D_Device().render_state(D3DRS_FOGENABLE)) {
            states.render(D3DRS_FOGCOLOR, 0);
        }
        if (group != add0) {
            switch_states(false, {D3DRS_FOGENABLE});
        }
        set_blend_factors(source, destination);
        draw_group(group);
        return hook(group);
    }

    bool draw_multiplied() const {
        // With no such materials the hook is not called either, unlike for the other translucent
        // groups.
        if (!in_use(multi)) {
            return true;
        }
        set_cull_mode(D3DCULL_NONE);
        switch_states(false, {D3DRS_ZWRITEENABLE});
        // Multiplies the picture by the source: white changes nothing and 0.5 halves it.
        set_blend_factors(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
        draw_group(multi);
        return hook(multi);
    }

    /// Blends in what the alpha test cut away from the `anti` materials.
    static void soften_edges() {
        if (in_use(anti)) {
            saved_states_t states;
            // Takes the pixels below the alpha reference. The blend factors and the disabled depth
            // writes come from the draw_blended call just before.
            states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_LESS);
            draw_group(anti);
        }
    }

    bool draw_translucent() const {
        if (!draw_step()) {
            return false;
        }
        filters_.reduced().apply();
        // The first group whose hook gives false stops the chain. Adding at alpha 0.5 takes 0.4
        // with a source of 0.6 to 0.7; `sub` takes 0.8 with a source of 0.25 to 0.8 * 0.75 = 0.6.
        // `alpha` is limited to plain materials because draw_fading draws the others.
        if (!(draw_blended(alpha0) && draw_unlit(add0, D3DBLEND_SRCALPHA, D3DBLEND_ONE) && draw_multiplied() &&
              draw_unlit(sub, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR) && draw_blended(alpha, flag::plain))) {
            return false;
        }
        soften_edges();
        return draw_blended(alpha2) && draw_unlit(add, D3DBLEND_SRCALPHA, D3DBLEND_ONE) && draw_blended(alpha3);
    }

    void draw_fading() const {
        const auto draw = [] {
            draw_sorted(alpha, flag::trans);
            switch_states(false, {D3DRS_ALPHATESTENABLE});
            return true;
        };
        set_cull_mode(cull_);
        set_alpha_blend_factors();
        draw();
        if (shadows_) {
            shadows_->BeginEffect();
            // Reuses the shadow map filled during the opaque stages, so the fading materials are
            // drawn a second time as receivers without another caster pass.
            draw_receivers(draw);
            shadows_->EndEffect();
        }
    }

    CFieldMap* map_;
    std::uint32_t features_ = usable_field_flags(field_state().features);
    D3DCULL cull_ = back_faces();
    filters_t filters_;
    FieldShadowMap* shadows_ = aimed_shadows();
};

} // namespace

bool call_draw_hook(int phase, CFieldMap* map) {
    // A copy, because the hook may put another in its place.
    const field_draw_hook_t hook = field_state().draw_hook;
    // Having no hook counts as consent to go on.
    return !hook || hook(phase, field_state().pass, map);
}

bool DrawFieldPass(CFieldMap* map) {
    set_cull_mode(material_pass_t::back_faces());
    // The pass object is made only after the starting hook agrees, so it reads the filters, light
    // and features as that hook left them.
    return call_draw_hook(field_phase::pass_start, map) && material_pass_t(map).draw();
}
