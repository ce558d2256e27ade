/*
 * Starts and ends the disguise that the settings choose. disguise_toggle ends a running one, or
 * else makes one, hands it to set_running_disguise and pauses the program. Sound and title change
 * in the object's constructor and return in its destructor, so the effect lasts as long as the
 * object. The text editor opens later, from a posted task, and while it is open DisguiseMayChange
 * answers false.
 */
#include "frontend/disguise/disguises.h"

#include "data/locale/product_name.h"
#include "device/sound/direct_sound.h"
#include "frontend/disguise/memo_editor.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/display/screen_mode.h"
#include "process/run_state.h"
#include "settings/settings.h"

#include <memory>

namespace frontend {
namespace {

enum class disguise_type_t : std::int32_t { off, black_screen, text_editor, hidden };

constexpr std::int32_t silence = -10000;

disguise_type_t chosen_type() {
    const auto& shell = settings::shell();
    // The cast does not check the setting, so a number without a named type passes through.
    return disguise_type_t{is_framed() ? shell.window_disguise_type : shell.full_screen_disguise_type};
}

/// Silent, nameless and deaf to the player's keys. The others add to this.
class black_screen_t : public disguise_t {
public:
    black_screen_t() {
        set_sound_ceiling(silence);
        window::set_title(u" ");
        window::invalidate(window::main_window());
    }

    ~black_screen_t() override {
        window::set_title(ProductName());
        set_sound_ceiling(ceiling_);
    }

    bool message(const window::message_t& message) override {
        const std::uint32_t id = message.id;
        // The mouse range includes the wheel but not WM_MOUSEMOVE, which lies just below it.
        return id == WM_INPUT || (id >= WM_KEYFIRST && id <= WM_KEYLAST) ||
               (id >= WM_LBUTTONDOWN && id <= WM_XBUTTONDBLCLK);
    }

    close_answer_t on_close() override { return close_answer_t::ask_as_usual; }

private:
    // Initialised before the constructor's body runs, so it holds the ceiling from before the
    // silence. One disguise must therefore end before the next is made, or silence would be saved
    // as the value to restore.
    const std::int32_t ceiling_ = SoundCeiling();
};

/// Minimised rather than gone, as a desktop need not have a notification area to bring it back from.
class hidden_window_t final : public black_screen_t {
public:
    bool message(const window::message_t& message) override {
        if (message.id == WM_SIZE && message.wparam == SIZE_RESTORED) {
            // Left to a command, so that the object is not released from within its own member
            // function.
            post_command(command::end_disguise);
        }
        return black_screen_t::message(message);
    }
};

class text_editor_t final : public black_screen_t {
public:
    close_answer_t on_close() override { return editing_ ? close_answer_t::refuse : black_screen_t::on_close(); }
    void on_full_screen_left() override {
        if (!editing_) {
            black_screen_t::on_full_screen_left();
        }
    }

    /// The black screen stays if the editor does not open.
    void edit() {
        // Set before the editor's loop starts, as on_close, on_full_screen_left and
        // DisguiseMayChange depend on it while that loop runs.
        editing_ = true;
        window::hide();
        const bool opened = run_memo_editor();
        // Cleared before the command to end the disguise is posted, since DisguiseMayChange
        // refuses while it is set.
        editing_ = false;
        window::show();
        if (opened) {
            post_command(command::end_disguise);
        }
    }

    [[nodiscard]] bool editing() const { return editing_; }

private:
    bool editing_ = false;
};

void start_text_editor() {
    const auto editor = std::make_shared<text_editor_t>();
    set_running_disguise(editor);
    // The editor has a message loop of its own, and the command that starts it is to finish first.
    window::post_task([waiting = std::weak_ptr(editor)] {
        // If the disguise has ended in the meantime, no editor opens. Otherwise the lock keeps the
        // object alive until edit returns.
        if (const auto running = waiting.lock()) {
            running->edit();
        }
    });
}

} // namespace

bool DisguiseMayChange() {
    if (const auto running = running_disguise()) {
        const auto* editor = dynamic_cast<const text_editor_t*>(running.get());
        return !editor || !editor->editing();
    }
    // These conditions apply only to starting; a running disguise may end regardless of them.
    return chosen_type() != disguise_type_t::off && !run_state().quitting && !in_dialog_box_mode();
}

void disguise_toggle() {
    if (running_disguise()) {
        set_running_disguise(nullptr);
        // The hidden disguise leaves the window minimised, so ending it from elsewhere has to
        // bring the window back.
        if (window::is_minimised()) {
            window::show();
        }
        return;
    }
    switch (chosen_type()) {
    case disguise_type_t::off: return;
    case disguise_type_t::text_editor: start_text_editor(); break;
    case disguise_type_t::hidden:
        set_running_disguise(std::make_shared<hidden_window_t>());
        window::minimise();
        break;
    // Takes the black screen and also any number that is not a named type.
    default: set_running_disguise(std::make_shared<black_screen_t>());
    }
    // Reached only after a start. Ending a disguise returns earlier and leaves the pause as it is.
    run_state().paused = true;
}

} // namespace frontend
