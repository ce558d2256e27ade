/*
 * Opens the save, load and import screens, all built on slot_screen_t, which does the paging and
 * calls back with the chosen slot or tool. The functions at the end go through may_open first, and
 * their answer tells whether the request was taken. On the save and load screens a chosen slot
 * goes to the tool in use or, without one, to choose, which saves or loads. Hints, marks and
 * choices depend on tool_ and picked_, which use resets together. The import screen hands over its
 * outcome in the script variable "Result".
 */
#include "frontend/saves/screens.h"

#include "frontend/menus/message_box.h"
#include "frontend/saves/slot_screen.h"
#include "platform/os/format.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "script/variables.h"
#include "store/import/import_source.h"
#include "store/save/slot_files.h"

namespace frontend {
namespace {

using namespace velmora::data;
using scenario::play_system_sound;

/// The save and the load screen, which both can also copy, swap and delete.
class save_load_menu_t : public slot_screen_t {
public:
    // Steps back one level: a tool in use is put away first, and the screen closes on the next
    // call.
    void cancel() override { tool_ ? use(std::nullopt) : close(); }

protected:
    save_load_menu_t(text_t heading, text_t hint, slot_t count)
        : slot_screen_t(heading, count, {text_t::copy, text_t::swap, text_t::erase, text_t::back}), hint_(hint),
          count_(count) {}

    [[nodiscard]] std::optional<slot_t> newest() const { return newest_slot(0, count_); }
    /// A slot was chosen while no tool is in use.
    virtual void choose(slot_t slot, bool exists) = 0;

private:
    [[nodiscard]] slot_card_t card_of(slot_t slot) const override {
        slot_card_t card(slot, slot_entry(slot), WRITE_KIND::save);
        card.newest = slot == newest();
        card.picked = slot == picked_;
        return card;
    }

    [[nodiscard]] std::u16string hint() const override {
        if (tool_ == text_t::copy) {
            return picked_ ? text_about(text_t::hint_copy_to, *picked_) : text_of(text_t::hint_copy);
        }
        if (tool_ == text_t::swap) {
            return picked_ ? text_about(text_t::hint_swap_with, *picked_) : text_of(text_t::hint_swap);
        }
        return text_of(tool_ ? text_t::hint_erase : hint_);
    }

    // Back goes through cancel, so while a tool is in use it ends the tool and leaves the screen
    // open. Choosing the tool in use a second time puts it away.
    void on_tool(text_t tool) override {
        play_system_sound(tool == text_t::back ? scenario::cancel_sound : scenario::decide_sound);
        if (tool == text_t::back) {
            cancel();
        } else {
            use(tool == tool_ ? std::nullopt : std::optional(tool));
        }
    }

    // Picking starts afresh with every change of tool. The refresh comes last because card_of
    // reads picked_, and cards made earlier would still mark the old slot.
    void use(std::optional<text_t> tool) {
        tool_ = tool;
        picked_.reset();
        mark_tool(tool);
        refresh();
    }

    // Once a slot is picked, the second may be empty, but must be a user slot other than the
    // first. Before that, copy also takes an automatic save, which swap and erase refuse.
    [[nodiscard]] bool tool_takes(slot_t slot, bool exists) const {
        if (picked_) {
            return is_user_slot(slot) && slot != picked_;
        }
        if (tool_ == text_t::copy) {
            return exists && (is_user_slot(slot) || is_auto_slot(slot));
        }
        // A damaged file can be moved out of the way, or deleted.
        return slot_entry(slot).taken() && is_user_slot(slot);
    }

    void on_slot(slot_t slot, bool exists) override {
        if (!tool_) {
            choose(slot, exists);
            return;
        }
        const bool taken = tool_takes(slot, exists);
        play_system_sound(taken ? scenario::decide_sound : scenario::refuse_sound);
        if (taken) {
            apply_tool(slot, exists);
        }
    }

    // Erase asks at once, while copy and swap need two choices: the first fills picked_, the
    // second acts. Copying slot 3 to slot 7 picks 3 and ends in copy_slot(7, 3), the target first.
    void apply_tool(slot_t slot, bool /*exists*/) {
        const auto erase = [this, slot] {
            finish(delete_slot(slot) ? slot_change_t::done : slot_change_t::not_done, text_t::erase_failed);
        };
        const auto copy = [this, slot] {
            // picked_ has to stay set while the question is open. It is read here as an argument,
            // before finish clears it through use.
            finish(copy_slot(slot, *picked_), text_t::copy_failed, text_t::copy_unfinished);
        };
        if (tool_ == text_t::erase) {
            ask(text_about(text_t::ask_erase, slot), erase, answer_t::no);
        } else if (!picked_) {
            picked_ = slot;
            refresh();
        } else if (tool_ == text_t::swap) {
            finish(swap_slots(slot, *picked_), text_t::swap_failed, text_t::swap_unfinished);
        } else if (slot_entry(slot).taken()) {
            ask(text_about(overwrite_question(slot), slot), copy, answer_t::no);
        } else {
            copy();
        }
    }

    void finish(slot_change_t change, text_t failure, std::optional<text_t> unfinished = std::nullopt) {
        // Success and failure both put the tool away, and the refresh inside use shows the slots
        // as they now are before any message.
        use(std::nullopt);
        if (change == slot_change_t::unfinished && unfinished) {
            report_failure(text_of(*unfinished));
        } else if (change != slot_change_t::done) {
            // An unfinished change without a text of its own is reported here as a plain failure.
            report_failure(text_of(failure));
        }
    }

    const text_t hint_;
    const slot_t count_;
    std::optional<text_t> tool_;
    /// The first of the two slots of a copy or a swap.
    std::optional<slot_t> picked_;
};

class save_menu_t final : public save_load_menu_t {
public:
    explicit save_menu_t(bool once) : save_load_menu_t(text_t::save, text_t::hint_save, user_slot_count), once_(once) {
        // quick_slot is the last user slot, so ending the search there keeps a quick save from
        // attracting the cursor. The newest mark still counts it, since newest searches up to
        // count_.
        go_to(newest_slot(0, quick_slot).value_or(0));
    }

private:
    void choose(slot_t slot, bool /*exists*/) override {
        // The screen stays as it is when nothing was saved, because this callback runs after a
        // successful save.
        save_to_slot(slot, confirm_t::if_at_stake, [this] { once_ ? close() : refresh(); });
    }

    const bool once_;
};

class load_menu_t final : public save_load_menu_t {
public:
    // The numbered slots are the player's own; the pages of the saves that the game makes by itself come after them,
    // and the screen opens there only when there is nothing else to load.
    load_menu_t() : save_load_menu_t(text_t::load, text_t::hint_load, slot_count) {
        // Unlike the save screen, this search takes in the quick slot.
        const std::optional<slot_t> numbered = newest_slot(0, user_slot_count);
        go_to(numbered ? *numbered : newest().value_or(0));
    }

private:
    void choose(slot_t slot, bool exists) override {
        // A damaged file gets its message.
        exists || slot_entry(slot).damaged ? load_from_slot(slot, confirm_t::if_at_stake)
                                           : play_system_sound(scenario::refuse_sound);
    }
};

class import_menu_t final : public slot_screen_t {
public:
    explicit import_menu_t(os::code_page_t code_page)
        : slot_screen_t(text_t::import, interrupt_slot, {text_t::back}), code_page_(code_page) {
        go_to(0);
    }

private:
    [[nodiscard]] slot_card_t card_of(slot_t slot) const override {
        return {slot, read_slot_entry(slot, WRITE_KIND::import_save, code_page_), WRITE_KIND::import_save};
    }

    [[nodiscard]] std::u16string hint() const override {
        return os::format(text_of(text_t::hint_import), import_source().display_name);
    }

    void on_tool(text_t /*back*/) override {
        play_system_sound(scenario::cancel_sound);
        close();
    }

    void on_slot(slot_t slot, bool exists) override {
        play_system_sound(exists ? scenario::decide_sound : scenario::refuse_sound);
        // At the title there is no game in progress to lose, so the question is left out.
        if (exists && at_title()) {
            try_slot(slot);
        } else if (exists) {
            ask(text_about(text_t::ask_import, slot), [this, slot] { try_slot(slot); });
        }
    }

    // A slot that fails the test leaves "Result" at -1 and the screen open for another choice.
    void try_slot(slot_t slot) {
        const bool usable = test_import_slot(slot);
        set_named_int("Result", usable ? slot : -1);
        usable ? close() : report_failure(text_about(text_t::import_failed, slot));
    }

    const os::code_page_t code_page_;
};

// More than a test: when it answers true, it has also interrupted the fast forward. Call it once,
// and only when the request will then be carried out.
template <class Screen>
bool may_open() {
    // A screen that the script opened on the way to the saved page has been dealt with already.
    if (is_open<Screen>() || scenario::fast_forward().replaying()) {
        return false;
    }
    scenario::fast_forward().interrupt();
    return true;
}

template <class Screen>
bool open_screen(auto... arguments) {
    const bool allowed = may_open<Screen>();
    if (allowed) {
        open_menu<Screen>(arguments...);
    }
    return allowed;
}

} // namespace

bool open_save_menu(bool once) {
    return open_screen<save_menu_t>(once);
}

bool open_load_menu() {
    return open_screen<load_menu_t>();
}

// True means that the request was dealt with, not that a screen opened: with nothing to import,
// the player gets a message instead.
bool open_import_menu(os::code_page_t code_page) {
    if (!may_open<import_menu_t>()) {
        return false;
    }
    // Set before the screen opens, so that leaving without a choice yields -1 and not the slot of
    // an earlier import.
    set_named_int("Result", -1);
    if (import_available()) {
        open_menu<import_menu_t>(code_page);
    } else if (const std::u16string text = import_available_text(); !text.empty()) {
        report_failure(text);
    } else {
        report_failure(os::format(text_of(text_t::nothing_to_import), import_source().display_name));
    }
    return true;
}

} // namespace frontend
