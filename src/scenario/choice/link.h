#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scenario {

/// A scene entry that can be chosen. It goes by name: a sprite shows its state by its patterns, a layer by shaking, and
/// without either it is never found.
struct link_t {
    std::u16string name;
    std::int32_t group = 0;
    /// As far as the script gave them: normal, hovered, chosen, on being entered, on being left.
    std::vector<std::string> patterns;

    [[nodiscard]] std::optional<math::vec2_t> position() const;

    void show_normal() const;
    void enter() const;
    void leave() const;
    /// The choice is made. The pattern of a chosen sprite holds the script until it has played, or the sprite is gone.
    void settle(bool chosen) const;
    /// Lets the sprite's pattern end without another following.
    void detach() const;
};

/// Of those that cover the point, the one whose centre is nearest.
[[nodiscard]] const link_t* link_under(std::span<const link_t> links, math::point_t point);

/// The best link in a direction from the hovered one or, without one, from the pointer; in that case the nearest when
/// none lies that way. The direction has length 1.
[[nodiscard]] const link_t* link_towards(std::span<const link_t> links, const link_t* hovered, math::point_t pointer,
                                         math::vec2_t direction);

} // namespace scenario
