/*
 * Works out a soft outline for text: where the faint copies go and how opaque each one is. The
 * constructor picks a set of offsets by mode and font height, scales them, and derives a factor
 * and an exponent from their number; alpha() then applies those two to a given text alpha.
 */
#include "ui/widget/outline.h"

#include "foundation/util/numeric.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::widget {
namespace {

/// From this height on, a font takes the finer sets.
constexpr std::int32_t large_font = 25;

struct outline_set_t {
    std::vector<math::vec2_t> offsets{};
    double strength = 1;

    /// Adds the point and its mirror images in both axes.
    outline_set_t& mirrored(float x, float y) {
        offsets.insert(offsets.end(), {{-x, -y}, {x, -y}, {-x, y}, {x, y}});
        return *this;
    }
};

outline_set_t small_ring() {
    return outline_set_t{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}, 1.5}.mirrored(0.71f, 0.71f);
}

/// Four rings, with their points a little farther apart on each.
outline_set_t concentric_rings() {
    constexpr double turn = 2 * std::numbers::pi;
    constexpr int ring_count = 4;
    outline_set_t set;
    double arc = 5 * std::numbers::pi / 12;
    for (int ring = 0; ring < ring_count; ++ring, arc *= 1.1) {
        const double radius = (5 + 2 * ring) / 3.0;
        // The spacing along the ring sets the count: 24/5 * 5/3 = 8 points on the first ring, then
        // 10, 12 and 13, so 43 in all.
        const std::int32_t points = math::to_int(round_half_even(turn * radius / arc));
        for (std::int32_t point = 0; point < points; ++point) {
            const double angle = (point - 0.5) * turn / points;
            set.offsets.push_back(
                {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))});
        }
    }
    return set;
}

outline_set_t set_for(outline_mode_t mode, bool large) {
    switch (mode) {
    case outline_mode_t::shadow: return {{{-0.75f, -0.75f}, {0.9f, 0.45f}, {0.45f, 0.9f}, {0.9f, 0.9f}, {1.5f, 1.5f}}};
    case outline_mode_t::thin:
        return large ? outline_set_t{}.mirrored(0.92f, 0.38f).mirrored(0.38f, 0.92f) : small_ring();
    case outline_mode_t::thick:
        return large ? concentric_rings() : small_ring().mirrored(1.61f, 0.665f).mirrored(0.665f, 1.61f);
    default: return {};
    }
}

/// Offsets grow with a font above 24 pixels, in twentieths; below that they grow too, to keep small text legible.
double offset_scale(double font_height) {
    // At height 22 the first term wins with 1.5 over 18/20; at 36 the second does with 30/20; at
    // 24 both give 1.
    return std::max(std::clamp(2 - (font_height - 20) * 0.25, 1.0, 2.0), round_half_even(font_height * 20 / 24) / 20);
}

} // namespace

outline_t::outline_t(outline_mode_t mode, std::int32_t font_height) {
    const outline_set_t set = set_for(mode, font_height >= large_font);
    // Leaving here keeps the factor at 0, so alpha() gives 0, and avoids dividing by a root of 0.
    if (set.offsets.empty()) {
        return;
    }
    const auto scale = static_cast<float>(offset_scale(std::max(font_height, 1)));
    for (const math::vec2_t offset : set.offsets) {
        offsets_.push_back(offset * scale);
    }
    const double root = std::sqrt(static_cast<double>(offsets_.size()));
    factor_ = set.strength / root;
    exponent_ = std::sqrt(root);
}

std::uint8_t outline_t::alpha(std::uint8_t text_alpha) const {
    // With 8 offsets of strength 1, the factor is 0.354 and the exponent 1.68: text alpha 255
    // gives 90, but 128 gives 14, not 45.
    const double fade = std::pow(text_alpha / 255.0, exponent_);
    return static_cast<std::uint8_t>(std::clamp(math::to_int(text_alpha * fade * factor_), 0, 255));
}

} // namespace velmora::widget
