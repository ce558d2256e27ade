#pragma once

#include "device/d3d/texture.h"
#include "field/drawing/field_shader.h"
#include "field/shadow/shadow_map.h"
#include "platform/graphics/effect.h"

#include <memory>

class CFieldMap;
struct SFieldExtend;

/// What the field drawing keeps from frame to frame. Each is there only while its stage is to be drawn.
struct field_resources_t {
    texture_ptr background_texture;
    texture_ptr sky_texture;
    texture_ptr reflect_target;
    texture_ptr under_target;
    /// With glare, the view is drawn into the first, and the second is a small copy of that. The effect adds up the
    /// stretched copies of the second, in the third when it could be had.
    texture_ptr scene_target;
    texture_ptr glare_target;
    texture_ptr glare_sum_target;
    std::unique_ptr<gfx::effect_t> glare_effect;
    std::unique_ptr<FieldShadowMap> shadow_map;
    std::unique_ptr<FieldShader> field_shader;
    bool field_shader_failed = false;
};

[[nodiscard]] field_resources_t& field_resources();

/// Brings the resources in line with the field's settings and the player's. One that cannot be had loses its bit of
/// FieldState::features, so that it is not tried every frame.
void UpdateFieldTargets(const SFieldExtend& settings, const CFieldMap* map);

/// How the fields' pictures are loaded: as many times smaller as the player has chosen.
[[nodiscard]] texture_load_settings_t field_texture_settings();
