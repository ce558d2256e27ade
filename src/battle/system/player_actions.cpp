/*
 * Carries out what the player does on the floor: decisions from input, skill and item uses, and
 * the step that passes a turn or starts the next one. The visible work goes through scene_hooks(),
 * whose empty entries are skipped; this code checks whether the unit may act, changes the active
 * player and keeps the counters in step. Reading the controller byte clears it unless a passive
 * keeps it, so a path that needs it reads it once and hands the value on.
 */
#include "battle/system/player_actions.h"

#include "battle/ai/placement.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/system/auto_save.h"
#include "battle/system/event_serial.h"
#include "battle/system/main.h"
#include "battle/system/player_setup.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/turn/unit_answers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/skill.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "device/sound/game_sound.h"
#include "interface/hud/message_boxes.h"
#include "interface/interface.h"
#include "platform/os/clock.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::battle {

namespace {

constexpr std::int32_t keeps_controller_passive = 27;
constexpr std::int32_t keeps_control_word_passive = 28;
constexpr std::int32_t rooted_condition = 0x24000007;
constexpr std::int32_t rooted_text = 142;
constexpr std::int32_t cannot_move_text = 141;
constexpr std::int32_t cannot_act_text = 130;
constexpr std::int32_t cannot_act_other_text = 129;
/// The reasons of action_block_reason that pass the player's turn.
constexpr std::int32_t blocked_first = 3;
constexpr std::int32_t blocked_second = 4;
constexpr std::int32_t blocked_both = 5;

/// The once-only controller byte: read, and cleared unless the unit keeps it.
bool take_controller_byte(unit::unit_t& unit) {
    logic::pc_t& pc = logic::pc_of(unit);
    const bool value = pc.passive27_flag;
    if (!unit.has_passive(keeps_controller_passive)) {
        pc.passive27_flag = false;
    }
    return value;
}

/// The automatic-control word: read, and cleared unless the unit keeps it.
std::int32_t take_control_word(unit::unit_t& unit) {
    logic::log_t& log = logic::controller_of(unit);
    const std::int32_t value = log.passive28_state;
    if (!unit.has_passive(keeps_control_word_passive)) {
        log.passive28_state = 0;
    }
    return value;
}

std::u16string unit_line(std::int32_t text, const unit::unit_t& unit) {
    bt_message_t line{bt_text_expand(text)};
    std::u16string name;
    unit.log_name(name);
    append_coloured_text(line, placeholder_t::unit, name);
    return line.text;
}

} // namespace

// Returns true once a decision has passed its check, even when its hook is empty, and sets
// latch_consumed only then. A missing player, a refused move or action, and an unknown kind return
// false.
bool main_t::execute_move(inputter::state_t& state, move_decision_t decision) {
    think_pending = false;
    const auto unit = player();
    if (!unit) {
        return false;
    }
    const auto& hooks = scene_hooks();
    switch (decision.kind) {
    case 1:
        if (!ai::unit_can_move(*unit)) {
            // Condition 0x24000007 picks text 142, any other cause 141. The box is added as a
            // blocker, and the move's time, direction and token stay untouched.
            const std::int32_t text = unit->has_condition(rooted_condition) ? rooted_text : cannot_move_text;
            const auto box = Interface::make_notice_msgbox_by_id(*system_, text, {});
            add_blocker(box);
            sound::play(u"se001", 1);
            return false;
        }
        last_action_time = now();
        pending_direction.reset();
        // The token is made when none exists and reused while system_ holds one.
        if (!system_->move_token) {
            system_->move_token = std::make_shared<int>(0);
        }
        facade_->driver()->push(facade_->keep_with_actor(unit->id(), system_->move_token));
        if (hooks.step_move) {
            hooks.step_move(*this, *unit, turn::unit_flag_27(*unit), state, decision.direction);
        }
        break;
    case 2:
        if (hooks.step_stay_value) {
            const bool controller = take_controller_byte(*unit);
            hooks.step_stay_value(*this, *unit, controller, state, decision.direction);
        }
        break;
    case 3:
        // Unlike a refused move, a refused action shows no notice here.
        if (!ai::unit_can_act(*unit)) {
            return false;
        }
        if (hooks.take_action) {
            hooks.take_action(*this, *unit, false);
        }
        break;
    default: return false;
    }
    latch_consumed = true;
    return true;
}

// Settles who performs the use before it runs. While asked stays 0 the given unit does it;
// otherwise the active player is changed first, and the use either follows on the new player or
// ends with the change.
void main_t::apply_action(unit::unit_t& unit, inputter::state_t& state, player_action_t& action) {
    std::int32_t asked = 0;
    bool follow_up = true;
    if (action.info != nullptr) {
        const info::skillinf_t& info = *action.info;
        const auto& players = data::exist_table();
        if (info.has(info::skill_flag_t::returns_to_remembered_player)) {
            // The remembered kind is taken and zeroed together, so it serves one return. If it is
            // 0 or the unit's own kind, the unit performs the use itself.
            const std::int32_t pending = std::exchange(system_->pending_player_id, 0);
            if (pending != unit.kind()) {
                asked = pending;
            }
        } else if (!players.empty()) {
            std::int32_t kind = 0;
            // The first flag that fits decides, and a hero flag is passed over when the unit
            // already is that hero: a kind 10 unit whose skill has both the first and second hero
            // flags gets 20.
            if (info.has(info::skill_flag_t::switches_to_partner)) {
                kind = data::save_list_front_by_mode(2);
            } else if (info.has(info::skill_flag_t::switches_to_first_hero) && unit.kind() != 10) {
                kind = 10;
            } else if (info.has(info::skill_flag_t::switches_to_second_hero) && unit.kind() != 20) {
                kind = 20;
            } else if (info.has(info::skill_flag_t::switches_to_third_hero) && unit.kind() != 30) {
                kind = 30;
            }
            if (kind != 0 && players.contains(kind) && kind != unit.kind()) {
                // With switches_without_action the change replaces the use. Otherwise no change is
                // asked for here: the unit's kind is only remembered, and a kind already
                // remembered is not overwritten.
                if (info.has(info::skill_flag_t::switches_without_action)) {
                    system_->pending_player_id = 0;
                    asked = kind;
                    follow_up = false;
                } else if (system_->pending_player_id == 0) {
                    system_->pending_player_id = unit.kind();
                }
            }
        }
        // This comes after the return above and does overwrite. With 20 remembered and a kind 10
        // unit, a skill with both flags asks for 20 and leaves 10 for the next return.
        if (info.has(info::skill_flag_t::remembers_player)) {
            system_->pending_player_id = unit.kind();
        }
    }
    if (asked != 0) {
        const auto& set_active = scene_hooks().set_active_player;
        const bool changed = set_active && set_active(*system_, asked, follow_up ? 4 : 1);
        if (changed) {
            if (action.on_switch_first) {
                action.on_switch_first(changed);
            }
            if (action.on_switch_second) {
                action.on_switch_second(changed);
            }
        }
        close_input(state, false);
        // The player is asked for again because the change may have put another unit in the place
        // of the one passed in.
        if (const auto next = player(); follow_up && next) {
            run_action(*next, state, action);
        }
        return;
    }
    run_action(unit, state, action);
}

// A null skill gives id 0 and no info, so apply_action skips its switching rules and goes straight
// to run_action.
void main_t::perform_skill(unit::unit_t& unit, inputter::state_t& state, const info::skillinf_t* skill) {
    player_action_t action;
    action.info = skill;
    action.id = skill != nullptr ? skill->id : 0;
    action.detail = std::make_shared<logic::level_result_ctx_t>(skill, 0, nullptr, 0);
    apply_action(unit, state, action);
}

void main_t::run_action(unit::unit_t& unit, inputter::state_t& state, player_action_t& action) {
    constexpr std::int32_t switching_class = 0x14;
    // The player character, not the kind its weapon gives it: the party's characters pair up by their ids.
    const gameid::UNIT_ID character = unit.record() != nullptr ? unit.record()->id : 0;
    // The class is the top byte of the id, so 0x14000005 has class 0x14. A switch_value already
    // set is kept. With fewer than two players in the table, or a character without a partner, it
    // stays 0 and the steps below are left out.
    if (((action.id >> 24) & 0xFF) == switching_class && action.switch_value == 0 && data::exist_table().size() > 1) {
        action.switch_value = partner_kind(character);
    }
    if (const auto& run = scene_hooks().run_action) {
        run(*this, unit, state, action, take_controller_byte(unit));
    }
    // A use that the partner takes part in leaves the acting player the only player on the floor and the partner at
    // its side, once the stage has shown it.
    if (action.switch_value != 0) {
        // Both steps come after the hook, so that the use is queued before the actors change. They
        // hold main_t weakly and do not keep it alive.
        make_actor_removal_step(unit.id(), weak_from_this())(facade_->driver());
        make_unit_swap_step(character, weak_from_this())(facade_->driver());
    }
}

void main_t::turn_step() {
    const auto& hooks = scene_hooks();
    const auto unit = player();
    // Read before the branch, so that a pass that only catches up a round uses the byte too.
    const bool controller = unit ? take_controller_byte(*unit) : false;
    // With 5 steps and 4 rounds the npcs still owe a round, so the turn is passed and nothing else
    // happens. With 5 and 5 the record is caught up and the player's turn starts.
    if (static_cast<std::uint32_t>(turn_->target_rounds) < static_cast<std::uint32_t>(turn_->target_steps)) {
        if (hooks.take_pass) {
            hooks.take_pass(*this, controller);
        }
        return;
    }
    turn_->done_steps = turn_->target_steps;
    turn_->done_rounds = turn_->target_rounds;
    if (hooks.age_leftovers) {
        hooks.age_leftovers(*system_);
    }
    if (hooks.run_turn_orders) {
        hooks.run_turn_orders(*system_);
    }
    if (!unit) {
        return;
    }
    const std::int32_t reason = ai::action_block_reason(*unit);
    // Taken even when the reason alone passes the turn; otherwise the word would linger into a
    // later turn without passive 28.
    const std::int32_t control = take_control_word(*unit);
    const auto log = [&](std::int32_t text) {
        facade_->driver()->push(facade_->push_log(event_serial(), unit_line(text, *unit)));
    };
    if (reason == blocked_first || reason == blocked_both) {
        log(cannot_act_text);
    }
    if (reason == blocked_second || reason == blocked_both) {
        log(cannot_act_other_text);
    }
    // Any reason other than 0 passes the turn, with or without a log line. The control word passes
    // it only when the controller byte was not set.
    const bool pass = reason != 0 || (control != 0 && !controller);
    if (pass && hooks.take_pass) {
        hooks.take_pass(*this, controller);
    }
}

} // namespace velmora::battle
