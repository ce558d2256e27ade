/*
 * Converts between experience and levels, and keeps a record's level, highest level and experience
 * in step. Both conversions read the level table, where a record's index is its level. A change of
 * experience first derives a level and then takes the same path as a direct level change, which
 * applies the cap, clamps the experience and reports the outcome.
 */
#include "data/tables/level.h"

#include "data/config.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <limits>

namespace velmora::info {
namespace {

constexpr int player_level_cap_id = 6;
constexpr int companion_level_cap_id = 8;
constexpr std::int32_t default_level_cap = 100;
constexpr std::int32_t highest_level = 0x7fff;

} // namespace

std::int32_t exp_for_level(std::int32_t level) {
    if (level < 1) {
        return 0;
    }
    const std::span<const levelinf_t> levels = level_table.records();
    return level < std::ssize(levels) ? levels[level].experience : std::numeric_limits<std::int32_t>::max();
}

std::int32_t level_for_exp(std::int32_t experience) {
    const std::span<const levelinf_t> levels = level_table.records();
    // Needs the starts in ascending order. With starts 0, 0, 100, 250, an experience of 100 finds
    // record 3 and gives level 2; the outer max covers an empty table.
    const auto next = std::ranges::upper_bound(levels, std::max(experience, 0), {}, &levelinf_t::experience);
    return std::max(static_cast<std::int32_t>(next - levels.begin()) - 1, 1);
}

std::int32_t level_cap_for_kind(level_cap_kind_t kind) {
    switch (kind) {
    case level_cap_kind_t::player: return config_int_or(player_level_cap_id, default_level_cap);
    case level_cap_kind_t::unlimited: return highest_level;
    default: return config_int_or(companion_level_cap_id, default_level_cap);
    }
}

level_record_t level_record_t::at_level(std::int32_t level) {
    level_record_t record;
    record.update(level, level_cap_for_kind(level_cap_kind_t::unlimited));
    return record;
}

void level_record_t::normalize(mode_t mode) {
    const std::int32_t low = exp_for_level(level);
    // Beyond the table both starts are the largest integer, so the end would fall one below low,
    // and clamp needs low <= high.
    const std::int32_t high = std::max(low, math::wrapping_sub(exp_for_level(math::wrapping_add(level, 1)), 1));
    experience = std::clamp(mode == mode_t::reset ? 0 : experience, low, high);
    max_level = std::max(max_level, level);
}

level_result_t level_record_t::update(std::int32_t new_level, std::int32_t cap, mode_t mode) {
    // normalize may raise max_level, so a new maximum is judged against this copy.
    const level_record_t old = *this;
    if (new_level <= 0) {
        level = 1;
        experience = 0;
    } else {
        level = std::min(new_level, cap);
        if (level != old.level || mode != mode_t::on_change) {
            normalize(mode);
        }
    }

    using kind_t = level_result_t::kind_t;
    // Tested before the rise: from 5 to 7 with 8 reached earlier is only rose.
    if (old.max_level < level) {
        max_level = level;
        return {kind_t::new_max, old.max_level, max_level};
    }
    if (level == old.level) {
        return {};
    }
    return {level > old.level ? kind_t::rose : kind_t::fell, old.max_level, max_level};
}

level_result_t level_record_t::set_experience(std::int32_t new_experience, std::int32_t cap) {
    experience = std::max(new_experience, 0);
    return update(level_for_exp(experience), cap);
}

} // namespace velmora::info
