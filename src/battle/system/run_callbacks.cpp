/*
 * Builds callbacks for a floor run that are called later: holding or closing the run, swapping and
 * removing units, and the log line of an exchange. The makers capture the run or the node weakly,
 * so a callback does not keep it alive and does nothing once it is gone. Steps that change units
 * push a facade call onto the node they are given, and the change happens when that call runs.
 */
#include "battle/system/run_callbacks.h"

#include "battle/act/records.h"
#include "battle/system/debug_commands.h"
#include "battle/system/main.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/node/suicider.h"
#include "data/text/message.h"
#include "interface/interface.h"
#include "store/items/text.h"

namespace velmora::battle {

namespace {

constexpr gameid::UNIT_ID first_of_pair = 10;
constexpr gameid::UNIT_ID second_of_pair = 20;
constexpr std::int32_t exchange_text = 106;
constexpr std::int32_t exchange_line_kind = 4;

} // namespace

run_callback_hooks_t& run_callback_hooks() {
    static run_callback_hooks_t hooks;
    return hooks;
}

run_action_t make_hold_extender(const std::weak_ptr<main_t>& run, double delay) {
    return [run, delay] {
        if (const auto live = run.lock()) {
            live->hold_for(delay);
        }
    };
}

push_step_t make_node_remover(const std::weak_ptr<suicider::node_t>& node) {
    // The node given to the step goes unused: the removal happens at once when the step is called,
    // with nothing pushed.
    return [node](const std::shared_ptr<driver::has_push_t>&) {
        if (const auto live = node.lock()) {
            static_cast<void>(live->suicide());
        }
    };
}

run_action_t make_floor_run_closer(const std::weak_ptr<main_t>& run) {
    return [run] {
        if (const auto live = run.lock()) {
            static_cast<void>(live->suicide());
        }
    };
}

push_step_t make_unit_swap_step(gameid::UNIT_ID unit, const std::weak_ptr<main_t>& run) {
    return [unit, run](const std::shared_ptr<driver::has_push_t>& at) {
        // Unit 10 brings in 20 and unit 20 brings in 10; any other id gives 0, and nothing is
        // pushed.
        const gameid::UNIT_ID partner = unit == first_of_pair    ? second_of_pair
                                        : unit == second_of_pair ? first_of_pair
                                                                 : 0;
        const auto live = run.lock();
        if (partner == 0 || !live || !at) {
            return;
        }
        system_t* system = &live->system();
        at->push(system->facade().call([system, partner] {
            // The hook is looked up when the call runs, so it may be filled in after the step was
            // made; an empty one is passed over.
            if (const auto& later = run_callback_hooks().add_unit_near_player_later) {
                later(*system, partner);
            }
        }));
    };
}

push_step_t make_actor_removal_step(gameid::UNIT_ID kept, const std::weak_ptr<main_t>& run) {
    return [kept, run](const std::shared_ptr<driver::has_push_t>& at) {
        const auto live = run.lock();
        if (!live || !at) {
            return;
        }
        // Capturing live itself would let the pending call keep the run alive, so the call takes a
        // weak pointer and tests it again.
        const std::weak_ptr<main_t> weak = live;
        at->push(live->system().facade().call([kept, weak] {
            if (const auto still = weak.lock()) {
                static_cast<void>(still->system().remove_flagged_units(kept));
            }
        }));
    };
}

suborder_builder_t make_exchange_log_line(const data::item_record_t& first, const data::item_record_t& second) {
    // Both records are copied into the builder, so it can run after the caller's records are gone.
    return [first, second](act::suborder_list_t& suborders) {
        bt_message_t line{bt_text_expand(exchange_text)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(first));
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(second));
        if (!line.text.empty()) {
            suborders.push_back(std::make_unique<act::log_line_t>(exchange_line_kind, std::move(line.text)));
        }
    };
}

suborder_builder_t make_single_item_builder(const data::item_record_t& item) {
    return [item](act::suborder_list_t&) {};
}

const id_filter_t& accept_all_filter() {
    static const id_filter_t filter = [](std::uint32_t) { return true; };
    return filter;
}

void connect_floor_run_services() {
    connect_rewards();
    // The keys are read anew at each call of the hook.
    scene_hooks().debug_commands = [](main_t& run, inputter::state_t& state) {
        return check_debug_words(run, state, read_debug_keys());
    };
}

} // namespace velmora::battle
