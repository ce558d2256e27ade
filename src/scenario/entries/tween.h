#pragma once

#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

/// Scripts know them by number. One that a picture has no use for only takes its time.
enum class tween_type_t : std::int32_t {
    pivot = 1,
    move_to = 2,
    move_by = 3,
    alpha = 4, ///< To `number`.
    scale = 5,
    rotate = 6, ///< To `value.x` degrees.
    wait = 7,
    shake = 8,
    blend = 9, ///< Mode `number`; if that is negative, the screen-copy mode becomes `second_number`.
    end = 10,  ///< The entry leaves the scene.
    play = 11, ///< A sprite's pattern or a model's motion group, named by `text`.
    rewind = 12,
    priority = 13,
    scroll = 14,
    sound = 15, ///< At the level `number`.
    color = 16, ///< To `number`.
    label = 17,
    voice = 18,
};

/// One timed change of a scene entry.
struct tween_t {
    tween_type_t type = tween_type_t::wait;
    math::vec2_t value;
    std::int32_t number = 0;
    std::int32_t second_number = 0;
    std::u16string text;

    /// In seconds; 0 is at once.
    double duration = 0;
    /// 0 is linear. A negative curve starts fast, a positive one slowly.
    std::int32_t curve = 0;
    /// The records after it wait for its end.
    bool waits = false;

    bool active = true;
    bool started = false;
    double elapsed = 0;
    /// What the picture was like in the record's first frame.
    math::vec2_t start;
    gfx::color_t start_color = 0;

    [[nodiscard]] bool moves() const { return type == tween_type_t::move_to || type == tween_type_t::move_by; }
};

using program_t = std::vector<tween_t>;

/// A positive duration holds the following records back; a negative one runs alongside them.
/// A fast-forward counts the time, so as to make up for it.
[[nodiscard]] tween_t MakeTween(tween_type_t type, std::int32_t curve, double duration, math::vec2_t value = {});
[[nodiscard]] tween_t MakeTweenInt(tween_type_t type, std::int32_t number, double duration);

/// Advances the record's clock, and tells how far it has come, from 0 to 1. Its first frame gives 0, and skip mode 1.
/// A negative step starts it afresh.
float TweenProgress(tween_t& tween, double step);

} // namespace scenario
