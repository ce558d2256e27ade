#pragma once

#include "device/d3d/guards.h"
#include "device/d3d/surface.h"
#include "device/d3d/texture.h"
#include "device/model/view_culling.h"
#include "field/shadow/light_fit.h"

#include <memory>
#include <optional>

class CModel;
class D3DEffect;

/// The box around a model's opaque materials that receive shadows, in the spaces of their meshes.
[[nodiscard]] math::box_t shadow_bounds(CModel& model);

/// The depths of the shadow casters as light 0 sees them, and the effect "ShadowMap" that makes and uses them.
///
/// After a successful SetLight, the caster pass and any receiver passes run between BeginEffect and EndEffect.
class FieldShadowMap {
public:
    /// Null when the effect or a target cannot be had.
    [[nodiscard]] static std::unique_ptr<FieldShadowMap> Create(math::extent_t size, const math::box_t& scene);

    [[nodiscard]] math::extent_t size() const { return texture_->image_size(); }

    /// Fits the light's view to what the camera sees; the scene's box grows to hold the eye. False when there is
    /// nothing to fit it to.
    [[nodiscard]] bool SetLight(const gfx::light_t& light);

    /// The end puts back the render states that the passes change.
    void BeginEffect();
    void EndEffect();

    /// Draws into the cleared map until its end.
    void BeginCasterPass();
    /// Before each material, once its world and texture transforms are set.
    void SetCaster(const D3DTexture* texture);
    void EndCasterPass();

    /// What is drawn until its end darkens the target where it lies in shadow.
    void BeginReceiverPass();
    /// `opacity` weakens the shadow on a material that has faded.
    void SetReceiver(const D3DTexture* texture, float opacity);
    void EndReceiverPass();

    /// How much light a full shadow takes away.
    float darkness = 0.7f;
    /// How far behind a caster a receiver must lie, where the map's depths run from 0 to 1.
    float bias = 0.01f;

private:
    FieldShadowMap() = default;

    HRESULT CreateTargets(math::extent_t size);
    void set_material(const D3DTexture* texture);
    [[nodiscard]] math::matrix_t model_to_light() const;

    texture_ptr texture_;
    D3DSurface depth_surface_{u"SHADOWDEPTH"};
    std::shared_ptr<D3DEffect> effect_;
    math::box_t scene_;
    light_matrices_t light_;

    velmora::graphic::saved_states_t saved_states_;
    /// The casters are placed by the light's view, so that is what they are left out by.
    std::optional<model_view_scope_t> caster_view_;
    gfx::surface_t saved_target_;
    gfx::surface_t saved_depth_;
    math::viewport_t saved_viewport_;
};
