/*
 * Plays out a trap that the player meets, from the guard roll to the exit it may lead to. The
 * state of the world and the trap's record decide first: a class without an effect here returns at
 * once, and a stopped world leaves only a log line. Otherwise the roll and the warding passive
 * pick the log lines and the stage effect, and the presentation is then queued as one chain in
 * which each step is pushed on the position that the last one gave. Rules take effect while that
 * chain is still being built, so a floor object is gone before its actor is. Questions to the
 * player answer later through callbacks, which write the battle's result.
 */
#include "battle/system/trap_activation.h"

#include "battle/act/order.h"
#include "battle/ai/placement.h"
#include "battle/system/battle_setup.h"
#include "battle/system/event_serial.h"
#include "battle/system/player_setup.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/run_orderings.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/trap_action.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "core/driver/container.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "device/sound/game_sound.h"
#include "interface/hud/message_boxes.h"
#include "interface/interface.h"
#include "interface/motion_params.h"
#include "platform/math/convert.h"
#include "store/items/item_list.h"
#include "store/passives/queries.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

// The chance read from this cell is that of the guard failing before any passive shares count, not
// of it holding.
constexpr std::int32_t guard_chance_cell = 30;
constexpr std::int32_t guard_passive = 13;
constexpr std::int32_t warding_passive = 70;
// The only kind that rolls a guard, can call the partner and has its own line when passed over.
constexpr std::int32_t stepped_trap_kind = 4;
// The only kind that still goes off while the stop watch is running.
constexpr std::int32_t stop_kind = 3;
constexpr std::int32_t stopped_world_text = 247;
constexpr std::int32_t guarded_text = 119;
constexpr std::int32_t caught_text = 120;
constexpr std::int32_t passed_over_text = 128;
constexpr std::int32_t partner_text = 265;
constexpr std::int32_t guard_effect = 14;
constexpr std::int32_t caught_effect = 13;
constexpr std::int32_t partner_effect = 37;
constexpr double partner_effect_delay = 0.3;
// What an entry of the warding passive does, by its value.
constexpr std::int32_t guard_value = 0;
constexpr std::int32_t partner_value = 1;
constexpr double slow_effect_seconds = 0.8;
/// How long the floor stays still for a sprung trap: from the moment it goes off, and again from the moment its effect
/// shows.
constexpr double sprung_hold_seconds = 0.625;
constexpr std::int32_t exit_result = 4;
/// A floor object faces direction 0; a trap goes off the other way, towards whoever meets it.
constexpr std::int32_t trap_facing = 4;
/// The trap's lunge at the player: out, back, and the time from its start until it turns back.
constexpr double trap_lunge_out = 0.1;
constexpr double trap_lunge_back = 0.2;
constexpr double trap_lunge_hold = 0.3;
/// The point of the player's body that a trap aims at.
constexpr const char* trap_aim_locator = "SUPPORT";
// The lowest 32-bit integer. A trap's `no` is compared with this plus a small offset, so those
// destinations are negative numbers far from ordinary ones.
constexpr std::int32_t destination_base = static_cast<std::int32_t>(0x80000000u);

// Classes 1 and 4 call the act hook, and 2, 3 and 4 go on to the exit part, so 4 does both. A trap
// without a record gets class 0, which matches none of these: it is still presented, but neither
// acts nor leads out.
enum effect_class : std::int32_t { acts = 1, exit = 2, exit_asked = 3, acts_and_exits = 4, zone = 5, nothing = 7 };

// Expands every variant of a text, one log line each, and lets `fill` put the names into each of
// them. The lines carry a false `first`, so none of them marks the start of a group for the search
// that trims the log.
std::vector<log_line_t> variants(std::int32_t text, const std::function<void(bt_message_t&)>& fill) {
    std::vector<log_line_t> out;
    const auto count = static_cast<std::size_t>(bt_text_variant_count(text));
    for (std::size_t index = 0; index < count; ++index) {
        bt_message_t line{bt_text_expand(text, index)};
        if (fill) {
            fill(line);
        }
        out.push_back({std::move(line.text), false});
    }
    return out;
}

void append(std::vector<log_line_t>& log, std::vector<log_line_t> lines) {
    log.insert(log.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

/// The passive records of a kind in the order of their ids and serials: the map is keyed by address.
std::vector<std::pair<const info::passiveinf_t*, std::int32_t>> ordered(const data::passive_counts_t& counts) {
    // Copied out and sorted because address order can differ from run to run. It would change
    // which warding entry is met first and the rounding of the summed shares.
    std::vector<std::pair<const info::passiveinf_t*, std::int32_t>> out(counts.begin(), counts.end());
    std::ranges::sort(out, [](const auto& a, const auto& b) {
        return std::pair(a.first->id, a.first->serial) < std::pair(b.first->id, b.first->serial);
    });
    return out;
}

// Adds parameter times value times count over the unit's guard records: a parameter of 2, a value
// of 0.1 and a count of 3 give 0.6. Negative values lower the sum, which is how a unit can make
// guarding less likely.
double guard_share(const unit::unit_t& unit) {
    double sum = 0;
    for (const auto& [record, count] : ordered(unit.passive_value(guard_passive))) {
        sum += static_cast<double>(static_cast<std::uint32_t>(record->params[0])) * record->values[0] * count;
    }
    return sum;
}

/// Removes the first inventory item of the id that is not worn; true when one went.
bool use_up_guard(std::int32_t item_id) {
    data::item_list_t& list = data::edit_item_list(data::item_container_t::items);
    for (std::size_t index = 0; index < list.records.size(); ++index) {
        if (list.records[index].id == item_id && !list.records[index].is_worn()) {
            // The removal shifts the later records, so the walk ends here and one call uses up one
            // item at most.
            data::item_list_remove(list, index);
            return true;
        }
    }
    return false;
}

/// What the warding passive makes of a trap trodden on: the items that may guard against it, in order, or the partner
/// who steps in instead, with the entry's granter whose name the line gives.
struct warding_t {
    std::vector<std::int32_t> guards;
    // 0 means that nobody steps in. When it is set, `guards` is ignored, even if entries before
    // the partner's had filled it.
    gameid::RACE_ID partner = 0;
    std::int32_t granter = 0;
};

// Walks the entries by id and serial. Guard entries pile up their item ids, and the first entry
// that yields a partner ends the walk; a partner entry counts only while the player is in stance.
// Values other than 0 and 1 after rounding are passed by.
warding_t warding_of(const unit::player_unit_t& player) {
    warding_t warding;
    for (const auto& [record, count] : ordered(player.passive_value(warding_passive))) {
        const std::int32_t value = math::to_int(std::round(record->values[0]));
        if (value == guard_value) {
            warding.guards.push_back(record->params[0]);
        } else if (value == partner_value && ai::in_stance(player)) {
            // Only the two player characters have a partner to call.
            const gameid::RACE_ID partner = partner_kind(player.record() != nullptr ? player.record()->id : 0);
            if (partner != 0) {
                warding.partner = partner;
                warding.granter = record->id;
                break;
            }
        }
    }
    return warding;
}

std::int32_t effect_class_of(const unit::ltrap_t& trap) {
    return trap.record() != nullptr ? trap.record()->trap.effect_class : 0;
}

/// The trap springs out at the player's body and back.
Interface::step_params_t trap_motion(const unit::ltrap_t& trap, const unit::player_unit_t& player) {
    Interface::step_params_t motion;
    motion.origin_cell = trap.position();
    motion.direction = trap_facing;
    motion.target_body = Interface::step_params_t::body_point_t{player.id(), trap_aim_locator};
    motion.go_seconds = trap_lunge_out;
    motion.back_seconds = trap_lunge_back;
    motion.hold = trap_lunge_hold;
    return motion;
}

bool flag(const unit::ltrap_t& trap, info::unit_flag_t which) {
    return trap.record() != nullptr && trap.record()->has(which);
}

// The first answer stands: once a result is decided, a later one changes neither the result nor
// its destination.
void trap_answer(std::int32_t destination) {
    data::result_record_t& result = data::edit_result_table();
    if (result.result == data::result_record_t::undecided) {
        result.result = exit_result;
        result.value = destination;
    }
}

} // namespace

// `a` says that the trap would catch the player, and `s` shifts that. A positive share gives a
// caught player a second chance, and a negative one can undo a guard. If `a` has chance 0.8, a
// share of 0.25 guards in 0.2 + 0.8 * 0.25 = 0.4 of cases, and -0.25 in 0.2 * 0.75 = 0.15. `draw`
// is called at most once, and not at all when `s` is 0, so the number of draws depends on the
// outcome.
bool guard_outcome(bool a, double s, const std::function<bool(double)>& draw) {
    if (s > 0) {
        return a ? draw(s) : true;
    }
    if (s < 0) {
        return a ? false : !draw(-s);
    }
    return !a;
}

std::weak_ptr<Interface::query_msgbox_t>
main_t::ask_log_view(std::u16string_view first, std::u16string_view second, push_step_t finish,
                     std::function<void(const std::shared_ptr<void>&)> opening) {
    // The callbacks can outlive the floor run, so they hold it weakly; `finish` then gets a null
    // driver instead of the run's.
    const std::weak_ptr<main_t> weak = weak_from_this();
    const auto finish_now = [weak, finish] {
        if (finish) {
            const auto run = weak.lock();
            finish(run ? run->facade().driver() : nullptr);
        }
    };
    auto answer = [weak, finish_now](bool yes) {
        const auto run = weak.lock();
        // Yes opens the log view, which blocks the run and receives `finish_now` for its own end.
        // No, a missing hook or a view that could not be made finishes at once, so `finish` does
        // not tell yes from no.
        if (yes && run && scene_hooks().log_view) {
            if (auto view = scene_hooks().log_view(run->system(), 0, finish_now)) {
                run->register_blocker(view, true);
                return;
            }
        }
        finish_now();
    };
    std::u16string question(first);
    if (!second.empty()) {
        question += u"\n";
        question += second;
    }
    auto box = Interface::make_query_msgbox(*system_, question, std::move(answer), true);
    // When no box was made, neither the sound nor `opening` runs, and `finish` is not called
    // either: the caller must check the returned pointer for having expired.
    if (const auto shown = box.lock()) {
        sound::play(u"se001", 1);
        if (opening) {
            opening(shown);
        }
    }
    return box;
}

// The trap is still read after its floor object has been removed, so the caller has to keep it
// alive for the whole call.
step_result_t activate_trap(main_t& run, unit::ltrap_t& trap, unit::player_unit_t& player, std::vector<log_line_t>& log,
                            bool passed_over) {
    system_t& system = run.system();
    auto& facade = system.facade();
    step_result_t result;
    const std::int32_t klass = effect_class_of(trap);
    if (klass == zone || klass == nothing) {
        return result;
    }
    const std::int32_t kind = trap.record() != nullptr ? static_cast<std::int32_t>(trap.record()->kind) : 0;
    // In a stopped world the trap neither plays nor is used up; `first` is set on the result and
    // the floor object stays as it was.
    if (system.global_state().stop_watch.value_or(0) != 0 && kind != stop_kind) {
        facade.driver()->push(facade.sound("se001", 1));
        append(log, variants(stopped_world_text, [&](bt_message_t& line) { coloured_text_by_id(line, trap.id()); }));
        result.first = true;
        return result;
    }

    // Turned false on each path of a kind-4 trap, so only traps of other kinds reach the questions
    // of the exit part.
    bool wait_for_presentation = true;
    std::int32_t effect = 0;
    std::u16string trap_name;
    trap.log_name(trap_name);
    // The lines about the trap name the player who met it and the trap, wherever their texts ask for them.
    const auto who_and_what = [&](bt_message_t& line) {
        unit::format_unit_name(line, player);
        append_coloured_text(line, placeholder_t::trap, trap_name, text_colour::trap);
    };
    double effect_seconds = 0;
    const warding_t warding = kind == stepped_trap_kind && !passed_over ? warding_of(player) : warding_t{};
    if (warding.partner != 0) {
        // The partner steps in: no guard roll, and the player stays who it is.
        bt_message_t line{bt_text_expand(partner_text)};
        append_text_ff80ff(coloured_text_by_id(line, warding.partner), warding.granter);
        log.push_back({std::move(line.text), false});
        wait_for_presentation = false;
        effect = partner_effect;
        effect_seconds = partner_effect_delay;
    } else if (kind == stepped_trap_kind && !passed_over) {
        Xorshift::xorshift_t<64>& engine = system.bomb_rng;
        // This roll comes before the one inside `guard_outcome`, on the same engine. Swapping
        // them, or drawing from another engine, would change what a given seed leads to.
        const bool a = random_bool_p(engine, config_double_or(guard_chance_cell, 0));
        double s = guard_share(player);
        // Each companion among the units adds its share, with no test of whether it is still
        // standing.
        for (const auto& [id, object] : system.units()) {
            if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(object.get())) {
                s += guard_share(*valet);
            }
        }
        const bool guarded = guard_outcome(a, s, [&engine](double p) { return random_bool_p(engine, p); });
        wait_for_presentation = false;
        if (guarded) {
            // Only the first item that the player carries unworn is used up. If there is none, a
            // successful guard leaves no line and no effect.
            for (const std::int32_t id : warding.guards) {
                if (use_up_guard(id)) {
                    append(log, variants(guarded_text, [id](bt_message_t& line) { text_of(line, id); }));
                    effect = guard_effect;
                    break;
                }
            }
        } else {
            append(log, variants(caught_text, who_and_what));
            effect = caught_effect;
        }
    } else if (kind == stepped_trap_kind) {
        const auto first = std::find_if(log.rbegin(), log.rend(), [](const log_line_t& line) { return line.first; });
        if (first != log.rend()) {
            log.erase(std::next(first).base(), log.end());
        }
        append(log, variants(passed_over_text, who_and_what));
        wait_for_presentation = false;
    }
    // Overrides whatever effect the guard roll chose, and its longer delay too.
    if ((klass == exit || klass == exit_asked || klass == acts_and_exits) && flag(trap, info::unit_flag_t::ignitable)) {
        effect = caught_effect;
        effect_seconds = slow_effect_seconds;
    }

    // The trap acts before the player, and the rest of its presentation follows that act.
    act::run_orders(facade, {make_trap_action(trap, player)});
    // From here on `position` is the end of the chain. Each step has to be pushed on it and the
    // answer stored back, or the steps after it would not wait for it.
    auto position = facade.after_actors({trap.id(), player.id()})->push(facade.wait_time(effect_seconds));
    if (const info::unitinf_t* partner = warding.partner != 0 ? info::find_unitinf(warding.partner) : nullptr) {
        // The partner who stepped in greets as it comes, and the cockpit shows it.
        position = position->push(facade.greeting_cry(warding.partner))
                       ->push(facade.set_player_actor(actor_record_of(*partner)));
    }
    if (effect != 0) {
        position = position->push(facade.stage_effect(effect, {trap.area()}, trap_facing, {}, {}, {}));
    }
    run.hold_for(sprung_hold_seconds);
    // The answer is not stored, so the extender hangs beside the chain and the lunge below starts
    // from the same position instead of after it. The run is passed weakly, so the queued step
    // does not keep it alive.
    position->push(facade.call(make_hold_extender(run.weak_from_this(), sprung_hold_seconds)));
    position = position->push(facade.step(trap.id(), trap_motion(trap, player)));
    if (effect != 0) {
        // The effect's mark over the player, sized to the player's figure.
        position = position->push(facade.rs_volume(effect, {player.rect}, player.id(), &player.rect));
    }
    // Removal goes before revealing: a trap with both flags is taken away and never shows its
    // name. The object leaves the floor at once, while its actor is erased only when the
    // presentation gets there.
    if (flag(trap, info::unit_flag_t::removed_when_triggered)) {
        const gameid::UNIT_ID id = trap.id();
        position = position->push(facade.erase_actor(id));
        system.remove_floor_object(id);
        system.removed_traps =
            system.removed_traps == std::numeric_limits<std::int32_t>::max() ? 1 : system.removed_traps + 1;
    } else if (flag(trap, info::unit_flag_t::hidden_until_triggered)) {
        // Sprung, it is hidden no longer, and shows its name from now on.
        trap.ext = false;
        position = position->push(facade.ignite_actor(trap.id(), true, false));
        std::u16string name;
        trap.display_name(name);
        position = position->push(facade.footer_text(trap.id(), name));
    }

    const auto act = [&] {
        const auto& hook = scene_hooks().trap_act;
        // A negative answer from the hook asks the caller to stop; without a hook the trap has no
        // act and nothing stops.
        if (hook && hook(system, trap, passed_over, result.strike) < 0) {
            result.stop = true;
        }
    };
    if (klass == acts || klass == acts_and_exits) {
        act();
    }
    if (klass == exit || klass == exit_asked || klass == acts_and_exits) {
        // No question is asked and no result is written here. The token blocks the run, and the
        // steps at the end of the chain wait on it and release it.
        if (!wait_for_presentation) {
            const auto token = std::make_shared<int>(0);
            run.add_blocker(token);
            position = position->push(facade.wait_watch(token))->push(facade.release(token));
        } else {
            // Written before the question is answered, so it is set even if the player then
            // declines.
            data::set_ivalue(data::ivalue::floor_entry_effect, klass == acts_and_exits ? 1 : 0);
            const std::int32_t destination = trap.no;
            if (klass == exit_asked || klass == acts_and_exits) {
                position = position->push(facade.sound("sc183", 1));
                std::u16string first = bt_text(text_group::general, 29);
                // Only the first "%s" is replaced, and a text without one is shown as it is.
                if (const auto at = first.find(u"%s"); at != std::u16string::npos) {
                    first.replace(at, 2, trap_name);
                }
                const auto box = run.ask_log_view(
                    first, bt_text(text_group::general, 30),
                    [destination](const std::shared_ptr<driver::has_push_t>&) { trap_answer(destination); });
                result.question = box;
                // Without a box nobody could answer, so the exit is taken as accepted instead of
                // leaving the battle waiting.
                if (box.expired()) {
                    trap_answer(destination);
                } else {
                    run.add_blocker(box);
                }
            } else {
                // Offset 8 asks with texts 25 and 26 and logs 171, offsets 3 and 7 ask with 23 and
                // 24 and log 140, and any other destination asks with 21 and 22 and logs 139.
                const bool to_next = destination == destination_base + 8;
                const bool to_other = destination == destination_base + 3 || destination == destination_base + 7;
                const std::int32_t question = to_next ? 25 : to_other ? 23 : 21;
                const std::u16string text =
                    bt_text(text_group::general, question) + u"\n" + bt_text(text_group::general, question + 1);
                const auto box = Interface::make_query_msgbox(
                    system, text,
                    [destination](bool yes) {
                        // Unlike the log view question above, declining here leaves the result
                        // undecided, and the battle goes on.
                        if (yes) {
                            trap_answer(destination);
                        }
                    },
                    true);
                result.question = box;
                if (box.expired()) {
                    trap_answer(destination);
                } else {
                    append(log, variants(to_next ? 171 : to_other ? 140 : 139, who_and_what));
                    run.add_blocker(box);
                    if (!run.cycle_request) {
                        sound::play(u"se001", 1);
                    }
                }
            }
        }
    }
    // The end of the chain, so that what the caller pushes on it follows the trap's whole
    // presentation.
    result.position = position;
    return result;
}

} // namespace velmora::battle
