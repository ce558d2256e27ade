#pragma once

#include "platform/math/matrix.h"
#include "platform/xfile/document.h"

#include <string>
#include <vector>

namespace xfile {

template <class T>
struct timed_key_t {
    double tick = 0;
    T value;
};

/// The movement of one frame. Each list is in order of time.
struct animation_t {
    std::string frame;
    std::vector<timed_key_t<math::vec3_t>> scales;
    std::vector<timed_key_t<math::quat_t>> rotations;
    std::vector<timed_key_t<math::vec3_t>> translations;

    /// The first and last keys hold before and after their times. What has no keys is taken from `rest`.
    [[nodiscard]] math::decomposition_t sample(double tick, const math::decomposition_t& rest) const;
};

/// One named movement of a whole model.
struct animation_set_t {
    std::string name;
    double ticks_per_second = 0;
    /// The time of the last key.
    double length_in_ticks = 0;
    std::vector<animation_t> animations;

    /// In seconds.
    [[nodiscard]] double period() const { return length_in_ticks / ticks_per_second; }
};

/// The animation sets of a file, in its order. Throws error_t.
[[nodiscard]] std::vector<animation_set_t> read_animation_sets(const document_t& document);

} // namespace xfile
