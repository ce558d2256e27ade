#pragma once

#include "field/directives/material_extend.h"
#include "platform/math/plane.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class CFieldMap;

/// The bits of FieldState::features beside those of material_flag. Every field has them until something fails to load.
namespace field_feature {
enum : std::uint32_t {
    background = 0x1000000,
    sky = 0x2000000,
    glare = 0x8000000,
    shadows = 0x30000000,
    all = background | sky | glare | shadows,
};
} // namespace field_feature

/// The kind of draw in progress. A shadow stage is added to the main view.
namespace field_pass {
enum : std::uint32_t {
    main = 0,
    reflection = 0x20,
    under_water = 0x4000000,
    shadow_caster = 0x10000000,
    shadow_receiver = 0x20000000,
};
} // namespace field_pass

/// The phases of the draw hook that are no material_blend_t.
namespace field_phase {
enum : int {
    finished = 15, ///< Once a draw, after the glare, with no map.
    pass_start = 32,
};
} // namespace field_phase

/// Lets a scene draw its own things among the field's. Each pass calls it with pass_start, and then after a group of
/// materials with that group's material_blend_t: 1 (once for each shadow stage too), 5, 8, 12, 6, 14, 9, 10, 13, 11.
/// Phase 6 comes only when some material has that blend. False ends the pass.
using field_draw_hook_t = std::function<bool(int phase, std::uint32_t pass, CFieldMap* map)>;

/// Where the water of all loaded fields lies.
struct field_water_t {
    math::vec3_t top;
    /// A point of the surface.
    math::vec3_t bottom;
    /// Zero while there is no water.
    math::vec3_t normal;

    [[nodiscard]] math::plane_t plane() const { return math::plane_t::from_point_normal(bottom, normal); }
};

/// What all field maps share. Making a map while there is none resets it, so set the hook after that.
struct FieldState {
    /// The material_flag kinds of all materials loaded, and the field_feature bits.
    std::uint32_t features = 0;
    /// Of field_pass.
    std::uint32_t pass = field_pass::main;
    field_water_t water;

    field_draw_hook_t draw_hook;
    /// By material_blend_t: leaves that group out. The entry of `copy` stands for all opaque and fading materials.
    std::array<bool, 16> group_skip{};
    /// What fading materials must not hide; by default the point that the camera looks at.
    std::optional<math::vec3_t> fade_target;
};

[[nodiscard]] FieldState& field_state();

/// Material flags or features, less those that the device and the shader setting do not allow now.
[[nodiscard]] std::uint32_t usable_field_flags(std::uint32_t flags);
