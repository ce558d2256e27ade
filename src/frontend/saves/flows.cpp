/*
 * Carries saves and loads from a request to its outcome. save_to_slot() and load_from_slot()
 * refuse what cannot work, ask if the confirm mode calls for it, and hand over to save_now() or
 * load_now(), which do the work and tell the player of a failure. With an in-game question that
 * last step runs only after the call has returned, so the callbacks own copies of what they need.
 */
#include "frontend/saves/flows.h"

#include "frontend/menus/message_box.h"
#include "frontend/menus/notice.h"
#include "frontend/title/title_process.h"
#include "platform/os/format.h"
#include "process/run_state.h"
#include "scenario/flow/script_calls.h"
#include "scenario/state/flags.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "store/save/load_game.h"
#include "store/save/save_game.h"
#include "store/save/slot_list.h"

namespace frontend {
namespace {

using namespace velmora::data;

/// At the title, the image in memory is that of a game that the player has left.
bool has_game_to_save() {
    return current_save_header().filled && !at_title();
}

bool needs_question(confirm_t confirm, bool at_stake) {
    return confirm == confirm_t::always || (confirm == confirm_t::if_at_stake && at_stake);
}

// on_saved may be empty, and runs only after a successful save.
void save_now(slot_t slot, const std::function<void()>& on_saved) {
    if (SaveGameData(save_command_id(slot), true) != save_result_t::ok) {
        report_failure(text_about(text_t::save_failed, slot));
        return;
    }
    scenario::play_system_sound(scenario::decide_sound);
    show_notice(text_about(text_t::saved, slot));
    if (on_saved) {
        on_saved();
    }
}

void load_now(slot_t slot) {
    // Taken before loading, to tell afterwards whether the script host was replaced. Being weak,
    // it does not keep the old one alive.
    const std::weak_ptr<CLuaScript> running_game = script_host();
    const load_result_t result = LoadScriptData(save_folder_t::own, load_command_id(slot), load_mode_t::resume);
    // A damaged file of the game's own has been named to the player already, and the save is not to blame.
    if (result == load_result_t::ok || result == load_result_t::tables_damaged) {
        return;
    }
    // A save whose label fails as it starts has ended the running game already.
    if (running_game.lock() != script_host()) {
        // With the old game gone there is nothing to return to, so the start script runs before
        // the failure is reported.
        scenario::exec_script();
    }
    report_failure(text_about(text_t::load_failed, slot));
}

} // namespace

std::u16string slot_name(slot_t slot) {
    if (is_auto_slot(slot)) {
        // Counts from one: the first auto slot is shown as 1, the next as 2.
        return os::format(text_of(text_t::auto_slot), slot - first_auto_slot + 1);
    }
    if (slot == interrupt_slot) {
        return text_of(text_t::interrupt_slot);
    }
    return os::format(text_of(slot == quick_slot ? text_t::quick_slot : text_t::user_slot), slot + slot_base);
}

std::u16string text_about(text_t text, slot_t slot) {
    return os::format(text_of(text), slot_name(slot));
}

bool at_title() {
    return CTitleProcess::Find() != nullptr;
}

bool may_save() {
    return scenario::has_flag(scenario::flag_t::save_enable) && has_game_to_save();
}

bool may_load() {
    return scenario::has_flag(scenario::flag_t::load_enable);
}

bool quick_save_exists() {
    return slot_entry(quick_slot).exists;
}

text_t overwrite_question(slot_t slot) {
    return slot_entry(slot).exists ? text_t::ask_overwrite : text_t::ask_overwrite_damaged;
}

void save_to_slot(slot_t slot, confirm_t confirm, std::function<void()> on_saved) {
    // Only a user slot can be at stake. Other slots are overwritten unasked under if_at_stake.
    const bool taken = is_user_slot(slot) && slot_entry(slot).taken();
    if (!has_game_to_save()) {
        report_failure(text_of(text_t::cannot_save_now));
    } else if (needs_question(confirm, taken)) {
        // When something would be overwritten, the cursor starts on no, so a hasty key press does
        // not destroy it.
        ask(
            text_about(taken ? overwrite_question(slot) : text_t::ask_save, slot),
            [slot, on_saved = std::move(on_saved)] { save_now(slot, on_saved); }, taken ? answer_t::no : answer_t::yes);
    } else {
        save_now(slot, on_saved);
    }
}

void load_from_slot(slot_t slot, confirm_t confirm) {
    if (!slot_entry(slot).exists) {
        // Tells a damaged save from an empty slot. Either way the player is not asked about a load
        // that cannot happen.
        report_failure(text_about(slot_entry(slot).damaged ? text_t::load_failed : text_t::nothing_to_load, slot));
    } else if (needs_question(confirm, !at_title())) {
        // Under if_at_stake, the question appears only away from the title, where a running game
        // would be lost.
        ask(text_about(text_t::ask_load, slot), [slot] { load_now(slot); });
    } else {
        load_now(slot);
    }
}

void save_load_command(int id, int mode, int slot) {
    if (run_state().quitting) {
        return;
    }
    // The sign of mode decides: -1 never asks, 0 asks if something is at stake, 1 always asks.
    const confirm_t confirm = mode < 0 ? confirm_t::never : mode > 0 ? confirm_t::always : confirm_t::if_at_stake;
    if (const auto named = slot_of_save_command(id)) {
        // A negative slot means the quick slot; otherwise the slot comes from the id, not from the
        // value of slot. An id that is neither a save nor a load command does nothing.
        save_to_slot(slot < 0 ? quick_slot : *named, confirm, {});
    } else if (const auto loaded = slot_of_load_command(id)) {
        load_from_slot(slot < 0 ? quick_slot : *loaded, confirm);
    }
}

void quick_save() {
    save_to_slot(quick_slot, confirm_t::never, {});
}

void quick_load() {
    // Asks even at the title, unlike if_at_stake.
    load_from_slot(quick_slot, confirm_t::always);
}

} // namespace frontend
