#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <string>

class C2DPlane;

namespace efEffect {

/// A number or a mark that pops up over a point of the stage and fades: the damage and heal numbers and the
/// markers of the battle. Its pieces are screen quads at the point's projection in the overlay group, so they keep
/// their size and follow the camera. Group 16, registered; it lives as long as its pieces.
class CPopup : public CEffect {
public:
    /// Colours of the numbers: 0 a heal, 1 damage, 2 magic, 3 skill points, 4 anything else.
    static constexpr std::int32_t heal = 0;
    static constexpr std::int32_t damage = 1;
    /// The two marks: a marker over a cell, and a louder one.
    static constexpr std::int32_t marker = 10;
    static constexpr std::int32_t loud_marker = 11;

    static constexpr double number_time = 1.0;
    static constexpr double mark_time = 0.8;
    /// Between the digits' starts, left to right.
    static constexpr double digit_lag = 0.03;
    static constexpr float digit_height = 14;
    static constexpr float digit_width = 10;
    static constexpr float digit_step = 18;
    static constexpr float number_rise = 30;
    static constexpr float mark_size = 20;
    static constexpr float mark_rise = 20;
    static constexpr std::int32_t overlay_group = 8;

    /// The digits of |value| in the colour of `kind`, half as large again when `emphasis` is set. A kind outside
    /// the number colours takes the last one.
    CPopup(const math::vec3_t& position, std::int32_t value, std::int32_t kind, bool emphasis);
    /// A mark of kind `marker` or `loud_marker`; any other kind makes the plain marker.
    CPopup(const math::vec3_t& position, std::int32_t kind);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Kind() const { return kind_; }
    [[nodiscard]] const std::string& Digits() const { return digits_; }
    [[nodiscard]] static std::uint32_t NumberColour(std::int32_t kind);

private:
    void digit(std::size_t index, float centre_offset, float scale);

    math::vec3_t position_;
    std::int32_t kind_;
    std::string digits_;
    double lifetime_;
};

} // namespace efEffect
