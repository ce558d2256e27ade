#pragma once

#include "camp/text/description_text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
}

/// The help balloon's sheet of a companion: name, build points, grade, level and experience, parameters, the classes
/// of its conditions and resistances, traits and powers. It previews a change that a menu is about to make, in the
/// rise and fall colours, and underlines the block that the menu changes.
namespace velmora::camp {

/// Points that a menu is about to put into (or, with `reset`, take out of) a companion's allotments. `index` 1 to 3
/// is an allotment, 4 the points as a whole; `delta` gives the direction shown.
struct build_preview_t {
    std::int32_t count = 0;
    std::int32_t index = 4;
    std::int32_t delta = 0;
    bool reset = false;
};

/// Youriki ranks that a menu is about to buy: the rank shown is the current one less `amount`.
struct exp_preview_t {
    std::int32_t amount = 0;
    std::int32_t second = 0;
    bool flag = false;
};

/// The block that a menu changes, underlined.
enum class valet_focus_t : std::int32_t { none = 0, level = 1, build = 2, grade = 3 };

/// What a menu asks of the sheet.
struct valet_sheet_t {
    std::int32_t unit_id = 0;
    std::int32_t extra_levels = 0;
    bool extra_level_flag = false; ///< The extra levels count, from the level that the experience gives.
    std::pair<std::int32_t, std::int32_t> shortcut_key{};
    std::int32_t figure = 0; ///< Not 0: the companion's figure shows beside the sheet.
    build_preview_t build;
    exp_preview_t exp;
    valet_focus_t focus = valet_focus_t::none;
};

/// The reference levels: none, and the narrow layout without the row of the level from experience.
inline constexpr std::int32_t no_reference_level = -2;
inline constexpr std::int32_t narrow_reference_level = -1;

/// While a live flag on top of this stack is set, a sheet outside a battle shows the companion's stored level as the
/// level before the change, and the rest of its figures at its best level. Previewing menus push their flag and keep
/// it.
[[nodiscard]] std::vector<std::weak_ptr<bool>>& valet_preview_flags();

/// The sheet, with the reference level that the preview flags and the battle decide.
[[nodiscard]] description_t valet_description_entry(balloon_viewer_t& viewer, const valet_sheet_t& sheet);
/// The sheet for a given reference level. Empty, with no entry, for id 0 or an id without a companion record.
[[nodiscard]] description_t valet_description(balloon_viewer_t& viewer, const valet_sheet_t& sheet,
                                              std::int32_t reference_level);

/// How strongly a companion takes to or resists a condition: 3 down to -2, with its colour and its general text.
struct affinity_t {
    std::int32_t affinity = 0;
    std::uint32_t colour = 0;
    std::int32_t text = 0;

    friend bool operator==(const affinity_t&, const affinity_t&) = default;
};
/// (strongest rate above 0, strongest rate below 0)
using affinity_pair_t = std::pair<double, double>;
/// By condition id, or by resistance 0 to 2.
using affinity_map_t = std::map<std::int32_t, affinity_pair_t>;

[[nodiscard]] affinity_t affinity_class(const affinity_pair_t& pair);
/// Adds the condition and resistance passives of the list.
void collect_affinity(const std::vector<const info::passiveinf_t*>& passives, affinity_map_t& map);
/// The passives of the companion at a level and a youriki rank, in the order of its passive holder.
[[nodiscard]] std::vector<const info::passiveinf_t*> valet_passives_at(std::int32_t unit_id, std::int32_t level,
                                                                       std::int32_t rank);

// The forms in which the companion menus ask for the sheet.

/// With the figure, the block underlined.
[[nodiscard]] description_t describe_valet(balloon_viewer_t& viewer, std::int32_t unit_id, valet_focus_t focus);
/// The sheet alone.
[[nodiscard]] description_t describe_valet(balloon_viewer_t& viewer, std::int32_t unit_id);
[[nodiscard]] description_t describe_valet_with_key(balloon_viewer_t& viewer, std::int32_t unit_id,
                                                    std::pair<std::int32_t, std::int32_t> shortcut_key);
/// Levels about to be bought, on top of the level that the experience gives.
[[nodiscard]] description_t describe_valet_levels(balloon_viewer_t& viewer, std::int32_t unit_id,
                                                  std::int32_t extra_levels, valet_focus_t focus);
[[nodiscard]] description_t describe_valet_exp(balloon_viewer_t& viewer, std::int32_t unit_id,
                                               const std::int32_t& amount, valet_focus_t focus);
/// `count` points about to go to allotment `index`, in the direction of `delta`.
[[nodiscard]] description_t describe_valet_build(balloon_viewer_t& viewer, std::int32_t unit_id, std::int32_t count,
                                                 std::int32_t index, std::int32_t delta);
/// The allotments emptied, with `count` points in all.
[[nodiscard]] description_t describe_valet_reset(balloon_viewer_t& viewer, std::int32_t unit_id, std::int32_t count,
                                                 valet_focus_t focus);

} // namespace velmora::camp
