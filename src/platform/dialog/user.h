#pragma once

#include "platform/dialog/dialog.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace dialog {

/// Does to a dialog what a person can do. The dialog's window acts through it, and so does a responder.
///
/// Each action answers false, and does nothing, when the control is missing, hidden, disabled or of another kind.
class user_t {
public:
    explicit user_t(dialog_t& dialog) : dialog_(dialog) {}

    [[nodiscard]] dialog_t& dialog() const { return dialog_; }
    /// A control of the dialog or its page, to look at. Throws std::out_of_range when there is none.
    [[nodiscard]] const control_t& operator[](int id) const;

    bool click(int id);
    /// Replaces an edit's text with as much as its limits let through.
    bool type(int id, std::u16string_view text);
    /// Picks an item of a combo box, a list, a row of tabs or a split button.
    bool select(int id, int index);
    /// Moves a slider's thumb, and keeps hold of it until `release`.
    bool drag(int id, int value);
    bool release(int id);
    /// Sets a slider as the keyboard does, without taking its thumb.
    bool slide(int id, int value);

    /// Enter: presses the focused button, else the default one, else the button IDOK.
    void accept();
    /// Esc, or the close box.
    void cancel();
    /// Tab for 1, Shift+Tab for -1.
    void move_focus(int step);
    /// Any key that a dialog gives a meaning to. False when it has none for the focused control.
    bool press(std::uint8_t key, bool shift = false);

    /// Handles messages until the condition holds or the dialog has ended; gives up after ten seconds of real time.
    /// The manual clock runs ahead to each timer meanwhile. Returns the condition.
    bool wait_until(const std::function<bool()>& condition);

private:
    /// Focuses and returns the control, when it can be operated and is one of these kinds.
    control_t* reach(int id, std::initializer_list<kind_t> kinds);
    void check_radio_button(const control_t& chosen);
    bool step_by_key(const control_t& control, std::uint8_t key);

    dialog_t& dialog_;
};

/// While it lives, dialogs and message boxes open no window: `responder` is called once for each, and a dialog that it
/// leaves open ends with IDCANCEL. It is called again, from within, for a dialog that its actions open.
class responder_scope_t {
public:
    using responder_t = std::function<void(user_t&)>;

    explicit responder_scope_t(responder_t responder);
    responder_scope_t(const responder_scope_t&) = delete;
    responder_scope_t& operator=(const responder_scope_t&) = delete;
    ~responder_scope_t();

private:
    friend class dialog_t;

    [[nodiscard]] static bool is_set();
    static void answer(dialog_t& dialog);

    responder_t responder_;
    responder_scope_t* outer_;
};

} // namespace dialog
