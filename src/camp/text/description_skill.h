#pragma once

#include "camp/text/description_text.h"

#include <cstdint>
#include <string>
#include <utility>

namespace velmora::info {
struct skillinf_t;
}

/// The help balloon's description of a skill or a passive, and the column of effect lines at its right edge that the
/// descriptions of usable items share.
namespace velmora::camp {

/// Name, name note, shortcut keys (or, for a passive, whom it comes from), description and effect lines. The record
/// may be null.
[[nodiscard]] description_t skill_description(balloon_viewer_t& viewer, std::int32_t id,
                                              std::pair<std::int32_t, std::int32_t> shortcut_key,
                                              const info::skillinf_t* record);

/// One right-aligned line a distinct effect of the skill, from line 1 down; repeats show as "(line)xN". With
/// `hide_values` the numbers read as no change.
void effect_summary(balloon_viewer_t& viewer, const entry_handle_t& handle, const info::skillinf_t& skill,
                    bool hide_values);

/// The line of one effect row; empty for a row that changes no parameter.
[[nodiscard]] std::u16string effect_line_text(bool hide_values, const info::skillinf_t& row);

/// An effect's label in its colour, followed by its rate ("x150%", or "x1.5" with `factor`), its addend and its outer
/// factor. `marked` puts the conditional mark first. A NaN rate or factor reads as 1; the rate is left out when it is
/// 1 beside an addend, unless `always_rate`.
[[nodiscard]] std::u16string effect_value_text(const std::u16string& label, std::u16string_view colour, double addend,
                                               double rate, double outer, bool always_rate, bool factor,
                                               bool marked = false);

} // namespace velmora::camp
