#pragma once

#include "battle/act/suborder.h"
#include "core/driver/node.h"
#include "data/game_id.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::suicider {
class node_t;
}

/// The small function objects that the floor run hands to the stage, to its own later steps and to the game-state
/// door: what each captures and what its call does.
namespace velmora::battle {

class main_t;
class system_t;

using run_action_t = std::function<void()>;
using push_step_t = std::function<void(const std::shared_ptr<driver::has_push_t>&)>;
using suborder_builder_t = std::function<void(act::suborder_list_t&)>;
using id_filter_t = std::function<bool(std::uint32_t)>;

/// Keeps the floor run from its next step until `delay` seconds from the call; a NaN delay keeps nothing.
[[nodiscard]] run_action_t make_hold_extender(const std::weak_ptr<main_t>& run, double delay);
/// Ignores the node it is pushed onto and takes the captured node off its owner.
[[nodiscard]] push_step_t make_node_remover(const std::weak_ptr<suicider::node_t>& node);
/// Ends the floor run while it still runs.
[[nodiscard]] run_action_t make_floor_run_closer(const std::weak_ptr<main_t>& run);

/// Brings the partner of the player's pair (10 and 20 answer each other) near the player once the presentation
/// reaches it. Any other id pushes nothing.
[[nodiscard]] push_step_t make_unit_swap_step(gameid::UNIT_ID unit, const std::weak_ptr<main_t>& run);
/// Once the presentation reaches it, takes every other unit with the player bit off the floor and off the stage, so
/// that the player who acted is the only one left.
[[nodiscard]] push_step_t make_actor_removal_step(gameid::UNIT_ID kept, const std::weak_ptr<main_t>& run);

/// The log line of an exchange of two items: btText 106 with both names, as a log line of kind 4.
[[nodiscard]] suborder_builder_t make_exchange_log_line(const data::item_record_t& first,
                                                        const data::item_record_t& second);
/// For a use on one given item: it adds nothing.
[[nodiscard]] suborder_builder_t make_single_item_builder(const data::item_record_t& item);
/// Accepts every value.
[[nodiscard]] const id_filter_t& accept_all_filter();

/// What the callbacks hand to parts of the battle built elsewhere. Empty, each does nothing.
struct run_callback_hooks_t {
    /// Brings a unit of the party near the player, after what the stage shows now.
    std::function<void(system_t&, gameid::UNIT_ID unit)> add_unit_near_player_later;
};

[[nodiscard]] run_callback_hooks_t& run_callback_hooks();

/// Connects the floor run's services of this family at start-up: the party's change count, the typed debug words.
void connect_floor_run_services();

} // namespace velmora::battle
