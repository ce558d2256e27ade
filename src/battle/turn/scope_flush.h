#pragma once

#include "battle/act/order.h"
#include "battle/logic/scoped.h"
#include "data/game_id.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

/// The end of a rule scope: what the scope collected becomes at most four toppable orders, always in the order hides,
/// discard, marker blind, markers.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;

/// True when the sets differ in size or in any element.
[[nodiscard]] bool marker_sets_differ(const std::set<gameid::UNIT_ID>& shown, const std::set<gameid::UNIT_ID>& pending);

/// Every order targets the unit. `blind_request` is 1 blind or 2 not blind; quick chains the orders.
void flush_scoped(order_list_t& orders, logic::scoped_t&& scoped, gameid::UNIT_ID unit, bool quick,
                  std::int32_t blind_request, bool force_markers);
/// The same for a list of units: the orders have no single target, and the list's ids as their targets.
void flush_scoped_units(order_list_t& orders, logic::scoped_t&& scoped, const std::vector<gameid::UNIT_ID>& units,
                        bool quick, std::int32_t blind_request, bool force_markers);
/// Without the blind wish, which it forgets so that the next flush shows it again, and without forcing.
void flush_scoped_reset_blind(order_list_t& orders, logic::scoped_t&& scoped, gameid::UNIT_ID unit, bool at_once);

} // namespace velmora::battle::turn
