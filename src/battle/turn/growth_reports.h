#pragma once

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmora::driver {
class has_push_t;
}
namespace velmora::battle::unit {
class unit_t;
class object_t;
class litem_t;
} // namespace velmora::battle::unit

/// How growth reports its results: experience lines, a companion's turns and items dropped on the floor, as log
/// lines and suborders of the action under construction or as orders of a step's list. The three makers differ in
/// where each result goes and in whether a gain of 0 is shown.
namespace velmora::battle::turn {

/// The texts of the experience lines.
inline constexpr std::int32_t player_gain_text = 224;
inline constexpr std::int32_t reserve_gain_text = 203;
inline constexpr std::int32_t field_gain_text = 20;
inline constexpr std::int32_t player_defeat_gain_text = 182;

struct growth_reports_t {
    std::function<void(const unit::unit_t& unit, std::int32_t n)> player_gain;
    std::function<void(gameid::RACE_ID race, const unit::unit_t& unit, std::int32_t n)> reserve_gain;
    std::function<void(const unit::unit_t& first, const unit::unit_t& second, std::int32_t n)> field_gain;
    /// Only the gain routine reports these.
    std::function<void(gameid::RACE_ID race, std::int32_t count, std::int32_t value)> companion_turn;
    std::function<void(const unit::unit_t& unit, const std::shared_ptr<unit::litem_t>& item,
                       const std::shared_ptr<driver::has_push_t>& push, std::shared_ptr<const void>&& handle)>
        floor_item;
};

/// A race's name in its colour: the heroes' races 10, 20 and 30 in theirs, the others in the units'.
[[nodiscard]] std::u16string coloured_race_name(gameid::RACE_ID race);
/// The experience line of a unit or a race name with the number; empty when the data has no such text.
[[nodiscard]] std::u16string gain_line(std::int32_t text, const unit::unit_t* unit, gameid::RACE_ID race,
                                       std::int32_t n);

/// The defeat handler: lines in the action, a gain of 0 included. A unit that a use fells reports its gains here; its
/// drops are the use's own.
[[nodiscard]] growth_reports_t defeat_handler_reports(act::action_t& action);
/// Death and growth: log orders in the list, about the unit and the partner; nothing for 0.
[[nodiscard]] growth_reports_t death_growth_reports(act::order_list_t& orders, const unit::unit_t* partner);
/// The gain routine: lines and suborders in the action; nothing for 0. The general defeat handling inside a use
/// reports through it.
[[nodiscard]] growth_reports_t gain_routine_reports(act::action_t& action);

} // namespace velmora::battle::turn
