#pragma once

#include "camp/scene/hooks.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace velmora::info {
struct entry_ref_t;
struct passiveinf_t;
} // namespace velmora::info

namespace velmora::camp {

/// The skills of a companion's master entries at a level and a rank.
[[nodiscard]] std::set<std::int32_t> master_skill_set(std::int32_t unit_id, std::int32_t level, std::int32_t value);

/// Whether a passive's source condition keeps it from counting, given the active master entries.
[[nodiscard]] bool requirement_blocked(const std::vector<info::entry_ref_t>& active, const info::passiveinf_t& record);

/// The powers that a companion can still gain up to its cap, each with what it needs; those beyond the shown level
/// and rank stand as a placeholder. Powers new at the shown level get the prefix.
[[nodiscard]] std::vector<camp_hooks_t::power_entry_t>
valet_power_list(std::int32_t unit_id, std::int32_t shown_level, std::int32_t shown_value, std::u16string_view prefix);

} // namespace velmora::camp
