/*
 * Renders the depths of shadow casters as a light sees them into a floating-point texture, then
 * darkens receivers by multiplying onto the frame. SetLight chooses the matrices that both passes
 * share. The caster pass redirects the device to the map and hands the former targets back at its
 * end, after which the receiver pass can sample the map. Render states saved by BeginEffect stay
 * changed until EndEffect.
 */
#include "field/shadow/shadow_map.h"

#include "device/d3d/effect.h"
#include "device/model/geometry.h"
#include "device/model/model.h"
#include "field/directives/material_extend.h"
#include "field/drawing/pass_states.h"
#include "foundation/files/file_kinds.h"

#include <utility>

namespace {

constexpr std::size_t caster_pass = 0;
constexpr std::size_t receiver_pass = 1;
// Red is 1, the far end of the map's depths, for texels that no caster covers.
constexpr gfx::color_t full_depth = 0x00ffffff;

// The range test relies on the order of the enumerators from copy to mask; anti lies outside it
// and is named separately.
bool is_opaque_receiver(const ModelMaterial& record) {
    using enum material_blend_t;
    const auto blend = static_cast<material_blend_t>(record.layer);
    return (record.mask & material_flag::receiver) && ((blend >= copy && blend <= mask) || blend == anti);
}

// BeginEffect saves each state that is switched here. A state added here has to be added there
// too, or it stays changed after EndEffect.
void set_pass_states(bool write_depth) {
    switch_states(false,
                  {D3DRS_FOGENABLE, D3DRS_SPECULARENABLE, D3DRS_LIGHTING, D3DRS_DITHERENABLE, D3DRS_ALPHATESTENABLE});
    switch_states(true, {D3DRS_ZENABLE, D3DRS_ALPHABLENDENABLE});
    switch_states(write_depth, {D3DRS_ZWRITEENABLE});
}

} // namespace

math::box_t shadow_bounds(CModel& model) {
    math::box_t box;
    model.Visit([&box](D3DFrame&, D3DMesh* container, ModelMaterial* record) {
        if (record && is_opaque_receiver(*record)) {
            box.add(ComputeSubsetBounds(*container, record->vertices));
        }
        return model_visit_t::descend;
    });
    return box;
}

std::unique_ptr<FieldShadowMap> FieldShadowMap::Create(math::extent_t size, const math::box_t& scene) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<FieldShadowMap> map(new FieldShadowMap);
    map->scene_ = scene;
    map->effect_ = D3D_LoadEffect(CreateFileName(FILE_KIND::shader, u"ShadowMap")).object;
    return map->effect_ && SUCCEEDED(map->CreateTargets(size)) ? std::move(map) : nullptr;
}

HRESULT FieldShadowMap::CreateTargets(math::extent_t size) {
    // R32F is taken without asking. If the texture cannot be created, the error makes Create
    // return null.
    const D3DFORMAT format = gfx::format_supported(D3DFMT_R16F, D3DUSAGE_RENDERTARGET) ? D3DFMT_R16F : D3DFMT_R32F;
    const texture_result_t created = D3D_CreateTexture(size, D3DUSAGE_RENDERTARGET, format);
    if (FAILED(created.result)) {
        return created.result;
    }
    texture_ = created.object;
    texture_->SetName(u"SHADOWMAP");
    return depth_surface_.CreateDepthStencilSurface(size, D3DFMT_D16);
}

bool FieldShadowMap::SetLight(const gfx::light_t& light) {
    const view_state_t& camera = D3D_App().kept;
    // The eye is never taken out again, so the box only grows from call to call.
    scene_.add(camera.eye);
    const auto fit = fit_light(camera, scene_, light.direction);
    // Without a fit the matrices of the last success stay in place.
    light_ = fit.value_or(light_);
    return fit.has_value();
}

void FieldShadowMap::BeginEffect() {
    for (const D3DRENDERSTATETYPE state :
         {D3DRS_FOGENABLE, D3DRS_SPECULARENABLE, D3DRS_LIGHTING, D3DRS_DITHERENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE,
          D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE}) {
        saved_states_.render(state);
    }
    effect_->native().set_technique("RenderShadowScene");
    effect_->Begin();
}

void FieldShadowMap::EndEffect() {
    saved_states_.restore();
    effect_->End();
}

void FieldShadowMap::BeginCasterPass() {
    gfx::device_t& device = D3D_Device();
    // Read before the target changes, since Direct3D sets the viewport to the full size of a new
    // render target.
    saved_viewport_ = device.viewport();
    saved_target_ = device.render_target();
    saved_depth_ = device.depth_stencil();
    D3D_SetRenderTarget(texture_.get());
    device.set_depth_stencil(depth_surface_.surface);
    device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, full_depth);

    set_pass_states(true);
    set_alpha_blend_factors();
    gfx::effect_t& effect = effect_->native();
    // The effect may still hold the map from an earlier receiver pass, and a texture must not be
    // sampled while it is the render target.
    effect.set_texture("ShadowTex", nullptr);
    effect.set_matrix("mP", light_.projection);
    effect.begin_pass(caster_pass);
    // The caster pass flattens what lies nearer than the light's near plane onto it.
    caster_view_.emplace(model_view_t{light_.view * light_.projection, size(), false});
}

void FieldShadowMap::SetCaster(const D3DTexture* texture) {
    set_material(texture);
    effect_->native().set_matrix("mWVP", model_to_light());
}

void FieldShadowMap::EndCasterPass() {
    caster_view_.reset();
    // The targets go back before the viewport, because setting a target resets it. The exchange
    // empties the members, so the map holds on to neither surface between passes.
    D3D_Device().set_render_target(std::exchange(saved_target_, {}));
    D3D_Device().set_depth_stencil(std::exchange(saved_depth_, {}));
    D3D_SetViewport(saved_viewport_);
    effect_->native().end_pass();
}

void FieldShadowMap::BeginReceiverPass() {
    set_pass_states(false);
    // Multiplies the frame by the shader's colour: 1 leaves a pixel as it is, 0.3 keeps three
    // tenths of it.
    set_blend_factors(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
    gfx::effect_t& effect = effect_->native();
    effect.set_texture("ShadowTex", texture_->native());
    effect.set_float("TexSize", static_cast<float>(size().width));
    effect.set_matrix("mLVP", light_.view * light_.projection);
    // The caster pass puts the light's projection into this same parameter; here it is the
    // camera's.
    effect.set_matrix("mP", D3D_Device().transform(D3DTS_PROJECTION));
    effect.set_float("Bias", bias);
    effect.begin_pass(receiver_pass);
}

void FieldShadowMap::SetReceiver(const D3DTexture* texture, float opacity) {
    set_material(texture);
    gfx::effect_t& effect = effect_->native();
    // Replaces the matrix from BeginReceiverPass, which lacks the world transform. That transform
    // is read from the device now, so it must be set before this call.
    effect.set_matrix("mLVP", model_to_light());
    effect.set_matrix("mWV", D3D_Device().transform(D3DTS_WORLD) * D3D_Device().transform(D3DTS_VIEW));
    // With a darkness of 0.7 a solid material gets 0.3, one at opacity 0.5 gets 0.65, and one
    // faded out entirely gets 1, which is no shadow.
    effect.set_float("LightAmbient", 1 - opacity * darkness);
}

void FieldShadowMap::EndReceiverPass() {
    effect_->native().end_pass();
}

void FieldShadowMap::set_material(const D3DTexture* texture) {
    // Without a texture the parameter is cleared, so that the previous material's texture does not
    // carry over.
    effect_->native().set_texture("SceneTex", texture ? texture->native() : nullptr);
    effect_->native().set_matrix("mTex0", texture_transform_in_use(0));
}

math::matrix_t FieldShadowMap::model_to_light() const {
    return D3D_Device().transform(D3DTS_WORLD) * (light_.view * light_.projection);
}
