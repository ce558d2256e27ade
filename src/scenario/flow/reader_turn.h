#pragma once

namespace scenario {

/// What the reader's input does to the page in one frame. The steps run in the order of their declaration, and the
/// first that takes the input keeps it from those after.
class reader_turn_t {
public:
    /// Runs the guards' timers and collects the wheel.
    explicit reader_turn_t(double seconds);

    void follow_modes();
    /// The buttons and the back-log.
    void serve_message_window();
    /// For a script that has asked to hear of it. True when the reader has cancelled the page.
    [[nodiscard]] bool cancel_page();
    /// Completes the text, turns the page, or brings a hidden window back.
    void advance();
    /// Ends a mode, closes the back-log, or hides and shows the window.
    void hide();

    /// The frame's time; as good as 0 once the back-log has frozen the scene.
    [[nodiscard]] double seconds() const { return seconds_; }

private:
    [[nodiscard]] bool is_free() const;
    [[nodiscard]] bool right_click() const;
    [[nodiscard]] bool advance_requested(bool stick_pushed) const;

    double seconds_;
    bool taken_;
    bool click_ = false;
};

} // namespace scenario
