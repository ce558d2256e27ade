#pragma once

#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>

/// How a held key repeats, in seconds.
struct key_repeat_t {
    double delay = 0.5;
    double interval = 0.04;
};

/// A row of keys or buttons at this poll and the one before, with their repeat timers. An index beyond the row reads
/// as up.
template <std::size_t Count>
class button_bank_t {
public:
    using bits_t = std::bitset<Count>;

    [[nodiscard]] bool down(std::size_t index) const { return index < Count && now_[index]; }
    [[nodiscard]] bool was_down(std::size_t index) const { return index < Count && before_[index]; }
    [[nodiscard]] bool pressed(std::size_t index) const { return down(index) && !was_down(index); }
    [[nodiscard]] bool released(std::size_t index) const { return !down(index) && was_down(index); }
    /// True at the first press, after the repeat delay, and then once for each interval.
    [[nodiscard]] bool fires(std::size_t index) const { return index < Count && timers_[index] < 0; }

    [[nodiscard]] const bits_t& now() const { return now_; }
    [[nodiscard]] const bits_t& before() const { return before_; }

    void advance(const bits_t& held, double clock, key_repeat_t repeat) { advance(held, now_, clock, repeat); }

    /// `not_fresh` are the buttons that do not count as newly pressed.
    void advance(const bits_t& held, bits_t not_fresh, double clock, key_repeat_t repeat) {
        before_ = now_;
        now_ = held;
        for (std::size_t index = 0; index < Count; ++index) {
            double& timer = timers_[index];
            timer = !held[index] ? 0 : not_fresh[index] ? std::abs(timer) : -(clock + repeat.delay);
            if (timer > 0 && timer <= clock) {
                timer = -(clock + repeat.interval);
            }
        }
    }

private:
    bits_t now_;
    bits_t before_;
    /// When each held button repeats next; negated for the poll in which it fires.
    std::array<double, Count> timers_{};
};
