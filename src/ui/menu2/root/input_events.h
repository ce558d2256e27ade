#pragma once

#include "device/input/button_bank.h"
#include "platform/math/geometry.h"
#include "ui/menu2/root/event.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

class DIApplication;

namespace menu2 {

/// One more than the highest id that can be held.
inline constexpr std::size_t input_count = static_cast<std::size_t>(Input_ID::MouseMove);

/// The devices at one poll, in the menus' terms.
struct input_sample_t {
    struct wheel_t {
        std::int32_t motion = 0;
        /// A step is counted beyond this. 0 without a wheel, and when the player has switched it off.
        std::int32_t threshold = 0;
        /// Where the count restarts after a step.
        std::int32_t rest = 0;
    };

    /// By Input_ID. Of two opposites that are both held, neither is.
    std::bitset<input_count> held;
    /// The low bits of event_t::flags.
    std::uint32_t modifiers = 0;
    math::point_t pointer;
    wheel_t wheel;
    key_repeat_t repeat;
    double now = 0;

    [[nodiscard]] bool holds(Input_ID id) const { return held[static_cast<std::size_t>(id)]; }
};

[[nodiscard]] input_sample_t sample_input(const DIApplication& input);
/// Where a pad's stick points; None within half its travel.
[[nodiscard]] Input_ID stick_input(math::point_t stick);

/// Turns one sample after another into presses, repeats, releases, pointer moves and wheel steps.
class input_events_t {
public:
    /// For a widget that uses long cancel, a short Cancel comes as one press at the moment of its release.
    [[nodiscard]] std::vector<event_t> build(const input_sample_t& sample, bool front_uses_long_cancel);

    /// What is held now stays silent until it has been released once.
    void reset(std::int32_t wheel_rest);
    /// What is held now stays silent until it has been released once; the pointer and the wheel go on as they were.
    void hold_back();
    void force_pointer_event() { force_pointer_event_ = true; }
    void forget_pointer() { last_pointer_.reset(); }

private:
    class queue_t;

    enum class state_t { unseen, up, held };

    struct input_t {
        state_t state = state_t::unseen;
        double next_repeat = 0;
    };

    void add_pointer(const input_sample_t& sample, queue_t& events);
    void add_long_cancel(const input_sample_t& sample, queue_t& events);
    void add_releases(const input_sample_t& sample, bool cancel_waits, queue_t& events);
    void add_presses(const input_sample_t& sample, bool cancel_waits, queue_t& events);
    void add_wheel(const input_sample_t::wheel_t& wheel, queue_t& events);

    std::array<input_t, input_count> inputs_{};
    std::int32_t wheel_ = 0;
    std::optional<math::point_t> last_pointer_ = math::point_t{};
    bool force_pointer_event_ = true;
};

} // namespace menu2
