#pragma once

#include "platform/window/messages.h"

#include <memory>

/// Something that hides the game, as the main window and the frame see it. While one runs the game stays paused, shows
/// a black picture without a cursor, and ignores most commands.
class disguise_t {
public:
    enum class close_answer_t { refuse, ask_as_usual, close_at_once };

    virtual ~disguise_t() = default;

    /// Sees every message of the main window first. True consumes it.
    virtual bool message(const window::message_t& /*message*/) { return false; }
    /// The player wants to close the main window.
    virtual close_answer_t on_close() { return close_answer_t::close_at_once; }
    /// The player has turned to another program while the game fills the screen. The usual answer is to minimise.
    virtual void on_full_screen_left();
    virtual void on_window_resized() {}
};

/// Null while the game shows itself.
[[nodiscard]] std::shared_ptr<disguise_t> running_disguise();
void set_running_disguise(std::shared_ptr<disguise_t> disguise);
