#pragma once

#include <cstdint>
#include <string>

/// The numbers of the units that take a target's place: split-off units, replacements and what they sound like.
namespace velmora::battle::logic {

/// Hit points of each unit split off from a target: half its hit points (at least one) rounded up, at least 1.
[[nodiscard]] double split_hp(double target_hp);

/// The strength of the shake when a unit of that size leaves or arrives.
[[nodiscard]] double arrival_shake(std::int32_t size);

/// The sound of a replacement, "sc" and the number in three digits, louder for larger targets.
struct replacement_sound_t {
    std::u16string name;
    float volume = 1;
};
[[nodiscard]] replacement_sound_t replacement_sound(std::int32_t number, std::int32_t target_size);

/// A replacement's hit points for the factor of its maximum; at least 1, and the maximum itself from 99999 up.
[[nodiscard]] double replacement_hp(double maximum, double factor);

} // namespace velmora::battle::logic
