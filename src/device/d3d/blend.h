#pragma once

#include "platform/graphics/color.h"

#include <cstdint>

namespace velmora::graphic {

/// The id of a blend state that is none of the presets.
inline constexpr int no_preset = -1;

/// A blend mode. Content chooses presets by id.
struct raw_blend_t {
    enum : int {
        standard,
        alpha,
        additive,
        darken_by_source,
        darken_by_destination,
        multiply,
        subtractive,
        preset_count
    };

    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    std::uint32_t operation = 0;
    int id = no_preset;

    /// An unknown id gives plain alpha blending.
    [[nodiscard]] static const raw_blend_t& preset(int id);
    /// The device's mode. Plain alpha blending is reported as `alpha`, never as `standard`.
    [[nodiscard]] static raw_blend_t current();
    void apply() const;

    friend constexpr bool operator==(const raw_blend_t&, const raw_blend_t&) = default;
};

/// A blend mode with separate alpha blending and the second and third texture stages.
struct raw_blend_ex_t {
    enum : int { standard, alpha, additive, subtractive, darken_by_destination, multiply, preset_count };

    struct equation_t {
        std::uint32_t operation = 0;
        std::uint32_t source = 0;
        std::uint32_t destination = 0;

        friend constexpr bool operator==(const equation_t&, const equation_t&) = default;
    };

    struct second_stage_t {
        std::uint32_t result = 0;
        std::uint32_t color_operation = 0;
        std::uint32_t color_argument1 = 0;
        std::uint32_t color_argument2 = 0;
        std::uint32_t alpha_operation = 0;
        std::uint32_t alpha_argument1 = 0;

        friend constexpr bool operator==(const second_stage_t&, const second_stage_t&) = default;
    };

    bool separate_alpha = false;
    equation_t color_equation;
    equation_t alpha_equation;
    gfx::color_t texture_factor = 0;
    second_stage_t stage1;
    std::uint32_t stage2_color_operation = 0;
    std::uint32_t stage2_alpha_operation = 0;
    int id = no_preset;

    /// An unknown id gives plain alpha blending.
    [[nodiscard]] static const raw_blend_ex_t& preset(int id);
    [[nodiscard]] static raw_blend_ex_t capture();
    void apply() const;

    friend constexpr bool operator==(const raw_blend_ex_t&, const raw_blend_ex_t&) = default;
};

/// Plain alpha blending.
[[nodiscard]] const raw_blend_ex_t& default_blend();

} // namespace velmora::graphic
