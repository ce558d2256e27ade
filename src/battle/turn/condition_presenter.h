#pragma once

#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle::unit {
class bogey_unit_t;
}
namespace velmora::battle::logic {
class log_t;
}

namespace velmora::battle::turn {

/// Condition n is the id 0x24000000 + n.
[[nodiscard]] constexpr gameid::CONDITION_ID condition(std::int32_t n) {
    return static_cast<gameid::CONDITION_ID>(0x24000000 + n);
}

/// Sorted condition ids, each once.
using condition_list_t = std::vector<gameid::CONDITION_ID>;
using excluded_set_t = std::set<gameid::CONDITION_ID>;

/// The passive marks an actor shows.
namespace passive_mark {
inline constexpr std::int32_t mark_2 = 2;
inline constexpr std::int32_t mark_4 = 4;
} // namespace passive_mark

/// The marker shown with a footer: none, or disguised.
namespace footer_marker {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t disguised = 3;
} // namespace footer_marker

/// What a footer shows with a change of shape: a name in place of the unit's own, else its hit points.
struct shape_footer_t {
    std::u16string text;
    double hp = std::numeric_limits<double>::quiet_NaN();
    double max = 0;
    std::int32_t flag = 0;
};

/// How an actor's new body is drawn: its size factor, its colour rate and the body.
struct shape_params_t {
    float scale = 1;
    float rate = 1;
    std::int32_t shape = 0;
};

/// A body change as the stage is asked for it.
struct shape_change_t {
    std::int32_t shape = 0;
    float rate = 1;
    float scale = 1;
    /// The body keeps the transformed look; the change is shown without its effects.
    bool transformed_look = false;
    bool plain = false;
    std::int32_t marker = footer_marker::none;
    shape_footer_t footer;
};

struct disguise_t {
    std::u16string name;
    std::int32_t marker = footer_marker::none;
    const info::unitinf_t* record = nullptr;
};

/// Where the presenter reports what the stage must show. Both callers fill every one.
struct condition_callbacks_t {
    std::function<void(const std::u16string& line, std::int32_t timing, bool flag)> on_lost_log;
    std::function<void(bool)> on_spare;
    std::function<void(const shape_change_t&)> on_shape;
    std::function<void(bool gained)> on_condition_6;
    std::function<void(unit::unit_t& partner, bool ended)> on_hug;
    std::function<void(bool shown)> on_aura;
    /// Answers true when it took over the unit: the appearance steps are then skipped.
    std::function<bool()> on_expire;
    std::function<void(std::shared_ptr<unit::bogey_unit_t>&& added, std::shared_ptr<void>&& link,
                       std::shared_ptr<unit::bogey_unit_t>&& removed)>
        on_bogey_swap;
    std::function<void(const std::u16string& line)> on_log;
    std::function<void(std::int32_t mark, bool shown)> on_passive;
};

/// The body the stage gives an actor for a change of shape: the shape's record, drawn at its scale and rate, with
/// its footer marker.
[[nodiscard]] std::shared_ptr<const Interface::actor_shape_t> actor_shape_of(const shape_change_t& change);

/// Decides what the stage must show for a change of a unit's conditions and reports each finding, in a fixed order.
/// The only changes it makes itself: a new body shape (with its hit points), the partner bogey of the player, the hug
/// partner's place and the aura state.
void present_condition_changes(unit::unit_t& unit, const condition_list_t& before, const condition_list_t& after,
                               const excluded_set_t& excluded, std::uint8_t variant, std::int32_t mode,
                               const condition_callbacks_t& callbacks);

/// The passive marks that appear (true) or go (false) between the two lists.
[[nodiscard]] std::vector<std::pair<std::int32_t, bool>>
passive_display_changes(const unit::unit_t& unit, const condition_list_t& before, const condition_list_t& after);
/// The shape, the rate and the scale that the stage shows the unit in, from the race it is now.
[[nodiscard]] shape_params_t shape_display_params(const unit::unit_t& unit, bool has_53, bool has_25);
[[nodiscard]] disguise_t disguise_of(unit::unit_t& enemy);

struct lost_line_t {
    std::u16string text;
    std::int32_t timing = 0;
    bool flag = false;
};
/// The line for a condition the unit lost; empty text for a condition without one.
[[nodiscard]] lost_line_t lost_condition_text(const unit::unit_t& unit, gameid::CONDITION_ID id, std::uint8_t variant);

/// The passive-79 state a controller keeps: 1 while the unit stands where passive 79 applies, -1 otherwise. Reports
/// {changed, now positive}.
struct passive79_result_t {
    bool changed = false;
    bool positive = false;
};
[[nodiscard]] passive79_result_t passive79_state(logic::log_t& controller, unit::unit_t& unit, bool holds);

} // namespace velmora::battle::turn
