#pragma once

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/system/registry.h"
#include "battle/turn/display_serial.h"
#include "data/game_id.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// How the rules fill the suborder list of the action under construction: at the end, and the log
/// lines and the few other suborders that they make through the same list.
namespace velmora::battle::turn {

/// A log line of the performance, stamped with the display serial; N picks its moment (the selectors of the timed
/// suborders).
template <std::int32_t N>
act::log_line_t& emplace_show_log(act::action_t& action, std::u16string text) {
    static_assert(N >= 0 && N <= 8);
    auto line = std::make_unique<act::log_line_t>(N, std::move(text));
    line->serial = display_serial();
    act::log_line_t& made = *line;
    action.suborders.push_back(std::move(line));
    return made;
}

/// An empty pointer leaves the list as it is.
act::suborder_t* push_suborder(act::action_t& action, std::unique_ptr<act::suborder_t>&& suborder);

/// Lets a held object go at the moment that the selector names (2, 3, 6 or 7; any other at the start).
[[nodiscard]] std::unique_ptr<act::suborder_t> make_discard_object(std::int32_t selector,
                                                                   std::shared_ptr<const void>&& held);
act::erase_actors_t& emplace_erase_actors(act::action_t& action, std::vector<gameid::UNIT_ID>&& ids);
act::erase_actor_t& emplace_erase_actor(act::action_t& action, gameid::UNIT_ID id, bool flag);
/// A footer text shown under an object's actor.
act::footer_so& emplace_footer(act::action_t& action, gameid::UNIT_ID id, std::u16string text);
/// One flash for each of the units (the floor's, in id order); units below one hit point too.
void emplace_flash_all_units(act::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units);
/// Drops the shared table of appended conditions, and shows every listed unit's conditions again.
void emplace_condition_refresh(act::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units);

} // namespace velmora::battle::turn
