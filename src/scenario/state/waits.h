#pragma once

#include <cstdint>
#include <memory>

// What holds the script back between two of its steps.
namespace scenario {

/// Truncated, and kept between 0 and some weeks.
[[nodiscard]] std::uint32_t to_milliseconds(double seconds);

/// The wait for the reader at the end of a page, and the countdown that ends a wait by itself.
class page_wait_t {
public:
    /// The script waits for the reader.
    [[nodiscard]] bool pending() const { return pending_; }
    [[nodiscard]] std::uint32_t countdown_ms() const { return countdown_; }

    /// For a page that has just ended. There is no countdown yet.
    void begin();
    void end() { pending_ = false; }

    void set_countdown(std::uint32_t milliseconds) { countdown_ = milliseconds; }
    /// A countdown that leave_auto_mode() takes back.
    void set_auto_countdown(std::uint32_t milliseconds) { countdown_ = auto_countdown_ = milliseconds; }
    /// The page goes on by itself this long after its text is complete.
    void set_hold_time(double seconds) { hold_time_ = seconds; }
    [[nodiscard]] double take_hold_time();

    /// The page waits for the reader again, if auto mode had taken over.
    void leave_auto_mode();
    /// The script goes on: there is no page left to come back to.
    void forget_page();

private:
    bool pending_ = false;
    bool page_shown_ = false;
    std::uint32_t countdown_ = 0;
    std::uint32_t auto_countdown_ = 0;
    double hold_time_ = 0;
};

/// A wait until a time on the clock. Of one that the reader may skip, a script can ask afterwards whether they did.
class strict_wait_t {
public:
    /// A deadline of 0 is no wait; if it is skippable, it counts as skipped.
    void start(double deadline, bool skippable);
    /// Ends the wait early.
    void skip();
    /// False while the deadline lies ahead. Reaching it ends the wait.
    bool pass(double now);

    [[nodiscard]] bool running() const { return deadline_ != 0; }
    [[nodiscard]] bool skippable() const { return state_ == state_t::skippable; }
    [[nodiscard]] bool was_skipped() const { return state_ == state_t::skipped; }
    void forget_outcome() { state_ = state_t::fixed; }

private:
    enum class state_t { fixed, skippable, skipped };

    double deadline_ = 0;
    state_t state_ = state_t::fixed;
};

/// The black bars that close over a letterboxed screen.
struct curtain_t {
    static constexpr double default_seconds = 0.5;

    bool closing = false;
    /// Counts down to 0, and holds the script until then.
    double seconds_left = 0;
};

/// Holds the script for as long as it lives: for a choice that is open, or a screen that the script has to wait for.
/// A scene reset ends every hold, so one that outlives it does no harm.
class PendingChoiceGuard {
public:
    PendingChoiceGuard();
    PendingChoiceGuard(const PendingChoiceGuard&) = delete;
    PendingChoiceGuard& operator=(const PendingChoiceGuard&) = delete;

private:
    std::shared_ptr<const void> hold_;
};

[[nodiscard]] bool choice_pending();

[[nodiscard]] page_wait_t& page_wait();
[[nodiscard]] strict_wait_t& strict_wait();
[[nodiscard]] curtain_t& curtain();

/// Drops the countdown and skips the strict wait, as a voice that starts does.
void cancel_timed_waits();
/// For a new scene. A strict wait that was skippable counts as skipped.
void reset_waits();

} // namespace scenario
