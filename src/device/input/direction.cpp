/*
 * Turns a stick position or a set of held keys into the same direction_t fields. Both followers
 * first decide whether any direction is held; if none is, let_go clears source, trigger and
 * magnitude and leaves the last heading alone. Otherwise they write the new heading and finish
 * with time_trigger, which must know whether the previous sample was held too and keeps its
 * deadline in next_repeat between calls.
 */
#include "device/input/direction.h"

#include "device/input/key_overrides.h"
#include "platform/math/convert.h"
#include "platform/window/key_codes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace velmora::input_info {
namespace {

constexpr float dead_zone = 0.4f;
constexpr float full_turn = 2 * std::numbers::pi_v<float>;
constexpr float octant_width = 0.7853982f;
constexpr float quadrant_width = 1.5707964f;
// 23 and 46 degrees: an exact diagonal then belongs to the next four-way direction clockwise.
constexpr float octant_offset = 0.40142572f;
constexpr float quadrant_offset = 0.80285144f;

constexpr four_keys_t arrow_keys{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
constexpr four_keys_t keypad_sides{VK_NUMPAD4, VK_NUMPAD8, VK_NUMPAD6, VK_NUMPAD2};
constexpr four_keys_t keypad_corners{VK_NUMPAD7, VK_NUMPAD9, VK_NUMPAD3, VK_NUMPAD1};

struct heading_t {
    std::int32_t octant;
    std::int32_t four_way;
};

/// At most one of the two is set.
struct key_headings_t {
    std::optional<heading_t> arrows;
    std::optional<heading_t> block;
};

bool is_down(const std::bitset<256>& keys, std::uint32_t key) {
    // The size test comes first because bitset indexing does not check its range; a key number of
    // 256 or more reads as not held.
    return key < keys.size() && keys[key];
}

// Opposite keys cancel, so left, right and up together read as plain up, and left with right alone
// gives no heading.
std::optional<heading_t> arrow_heading(const std::bitset<256>& keys, const four_keys_t& arrows) {
    const auto& [left, up, right, down] = arrows;
    const int across = is_down(keys, right) - is_down(keys, left);
    const int downward = is_down(keys, down) - is_down(keys, up);
    if (across == 0 && downward == 0) {
        return std::nullopt;
    }
    // Rows are up, neither, down and columns left, neither, right. Up with right picks [0][2],
    // octant 1 and four-way 0: a diagonal from arrows keeps its vertical part. The empty centre is
    // never reached, since the test above has returned.
    constexpr heading_t headings[3][3] = {{{7, 0}, {0, 0}, {1, 0}}, {{6, 6}, {}, {2, 2}}, {{5, 4}, {4, 4}, {3, 4}}};
    return headings[downward + 1][across + 1];
}

// Accepts exactly one held key of the eight; a second one makes the whole block count as no
// heading.
std::optional<heading_t> block_heading(const std::bitset<256>& keys, const four_keys_t& sides,
                                       const four_keys_t& corners) {
    const std::array by_octant{sides[1], corners[1], sides[2], corners[2], sides[3], corners[3], sides[0], corners[0]};
    std::optional<heading_t> heading;
    for (std::int32_t octant = 0; octant < 8; ++octant) {
        if (is_down(keys, by_octant[octant])) {
            if (heading) {
                return std::nullopt;
            }
            // An odd octant is a corner and moves on clockwise to the next side: 1 gives 2, and 7
            // gives 8, which wraps to 0.
            heading = {octant, (octant + octant % 2) % 8};
        }
    }
    return heading;
}

// Arrows win, and the block is looked at only when they give no heading. With both overrides in
// force the four-way keys also replace the keypad's sides, so the keypad takes part only where a
// binding names its keys.
key_headings_t key_headings(const std::bitset<256>& keys) {
    const std::optional<four_keys_t> four_way = four_way_overrides().in_force();
    const std::optional<four_keys_t> diagonal = diagonal_overrides().in_force();
    if (const auto arrows = arrow_heading(keys, four_way.value_or(arrow_keys))) {
        return {.arrows = arrows};
    }
    return {.block = block_heading(keys, four_way && diagonal ? *four_way : keypad_sides,
                                   diagonal.value_or(keypad_corners))};
}

float length_of(math::vec2_t stick) {
    return std::sqrt(stick.x * stick.x + stick.y * stick.y);
}

bool let_go(direction_t& direction) {
    direction.source = direction_t::source_t::none;
    direction.trigger = direction_t::trigger_t::none;
    direction.magnitude = 0;
    return false;
}

void time_trigger(direction_t& direction, bool held_before, double now, key_repeat_t repeat) {
    if (!held_before) {
        direction.trigger = direction_t::trigger_t::pressed;
        // Deadlines run from the current time, not from the previous deadline, so a late update
        // yields one repeat and no backlog. With a delay of 0.5 and an interval of 0.1, a press at
        // 10 repeats at 10.6 if that is the next update, and then after 10.7.
        direction.next_repeat = now + repeat.delay;
    } else if (now > direction.next_repeat) {
        direction.trigger = direction_t::trigger_t::repeat;
        direction.next_repeat = now + repeat.interval;
    } else {
        direction.trigger = direction_t::trigger_t::held;
    }
}

} // namespace

bool direction_t::follow_stick(math::vec2_t stick, math::vec2_t before, double now, key_repeat_t repeat) {
    magnitude = length_of(stick);
    // Written as a negation so that a NaN length also counts as let go.
    if (!(magnitude > dead_zone)) {
        return let_go(*this);
    }
    source = source_t::stick;
    // The arguments are swapped from the usual y, x, which measures clockwise from up: a stick at
    // (1, 0) gives a quarter turn.
    angle = std::atan2(stick.x, stick.y);
    if (angle < 0) {
        // Adding a full turn to a tiny negative angle can round to exactly a full turn; the
        // remainder brings that back to 0 and keeps the angle below two pi.
        angle = std::fmod(angle + full_turn, full_turn);
    }
    // The remainders fold the last stretch before a full turn back to up: 350 degrees gives 373 /
    // 45 and 396 / 90, hence 8 and 4, and both become 0.
    octant = math::to_int((angle + octant_offset) / octant_width) % 8;
    four_way = math::to_int((angle + quadrant_offset) / quadrant_width) % 4 * 2;
    time_trigger(*this, length_of(before) > dead_zone, now, repeat);
    return true;
}

bool direction_t::follow_keys(const std::bitset<256>& keys, const std::bitset<256>& before, double now,
                              key_repeat_t repeat) {
    const auto [arrows, block] = key_headings(keys);
    if (!arrows && !block) {
        return let_go(*this);
    }
    const heading_t heading = arrows ? *arrows : *block;
    source = source_t::keys;
    octant = heading.octant;
    four_way = heading.four_way;
    angle = static_cast<float>(octant) * octant_width;
    magnitude = 1;
    // The earlier keys are read with the bindings in force now, and arrows are compared only with
    // arrows. Moving from an arrow key to the keypad is therefore a new press, while turning from
    // one arrow to another is not.
    const key_headings_t earlier = key_headings(before);
    time_trigger(*this, (arrows ? earlier.arrows : earlier.block).has_value(), now, repeat);
    return true;
}

} // namespace velmora::input_info
