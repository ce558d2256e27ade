/*
 * Compares each sample with what was held, pointed at and counted before, and turns the
 * differences into a list of events. The steps of one update run in a fixed order: pointer, long
 * cancel, releases, presses, wheel. They share one state per input, in which unseen mutes the
 * input until a sample shows it released. The long cancel mutes the buttons it has answered in
 * this way, so it must run before releases and presses.
 */
#include "ui/menu2/root/input_events.h"

#include "platform/math/convert.h"
#include "ui/menu2/root/long_cancel.h"

#include <utility>

namespace menu2 {
namespace {

constexpr std::size_t first_input = static_cast<std::size_t>(Input_ID::Up);
/// A repeat that comes late puts the next one off by this share of its lateness.
constexpr double lateness_kept = 0.5;

} // namespace

/// The events of one update, which all carry the same modifiers and pointer.
class input_events_t::queue_t {
public:
    explicit queue_t(const input_sample_t& sample) : sample_(sample) {}

    void add(Input_ID id, std::uint32_t flags = 0) {
        events_.push_back({id, sample_.modifiers | flags, sample_.pointer});
    }

    void add_click(Input_ID id) {
        add(id, event_t::press);
        add(id);
    }

    [[nodiscard]] std::vector<event_t> take() { return std::move(events_); }

private:
    const input_sample_t& sample_;
    std::vector<event_t> events_;
};

std::vector<event_t> input_events_t::build(const input_sample_t& sample, bool front_uses_long_cancel) {
    const auto gesture = CLongCancel::current();
    // Asked before add_long_cancel steps the gesture: on the frame of the release that step clears
    // the used-up mark, and a consumed Cancel would then still come out as a press.
    const bool cancel_waits = front_uses_long_cancel && gesture && !gesture->used_up();
    queue_t events(sample);
    add_pointer(sample, events);
    add_long_cancel(sample, events);
    add_releases(sample, cancel_waits, events);
    add_presses(sample, cancel_waits, events);
    add_wheel(sample.wheel, events);
    return events.take();
}

void input_events_t::reset(std::int32_t wheel_rest) {
    inputs_ = {};
    wheel_ = wheel_rest;
    force_pointer_event_ = true;
}

void input_events_t::hold_back() {
    for (input_t& input : inputs_) {
        // Covers inputs that are up as well: one that goes down before the next sample stays
        // silent until it is let go.
        input.state = state_t::unseen;
    }
}

void input_events_t::add_pointer(const input_sample_t& sample, queue_t& events) {
    const bool forced = std::exchange(force_pointer_event_, false);
    // After forget_pointer the empty value differs from every point, so the next sample counts as
    // a move.
    if (std::exchange(last_pointer_, sample.pointer) != sample.pointer) {
        events.add(Input_ID::MouseMove);
    } else if (forced) {
        events.add(Input_ID::MouseMove, event_t::resent);
    }
}

void input_events_t::add_long_cancel(const input_sample_t& sample, queue_t& events) {
    const auto gesture = CLongCancel::current();
    const bool by_key = sample.holds(Input_ID::Cancel);
    // The step also has to run with nothing held, as that readies the gesture for the next press.
    if (!gesture || !gesture->step(by_key || sample.holds(Input_ID::MouseRight), sample.now)) {
        return;
    }
    if (by_key) {
        events.add(Input_ID::Cancel, event_t::press);
    } else {
        events.add_click(Input_ID::MouseRight);
    }
    // The release of the button is then no event of its own.
    for (const Input_ID id : {Input_ID::Cancel, Input_ID::MouseRight}) {
        inputs_[static_cast<std::size_t>(id)].state = state_t::unseen;
    }
}

void input_events_t::add_releases(const input_sample_t& sample, bool cancel_waits, queue_t& events) {
    for (std::size_t index = first_input; index < input_count; ++index) {
        // Runs the exchange only for inputs that are not held; it also lifts unseen to up, without
        // an event.
        if (!sample.held[index] && std::exchange(inputs_[index].state, state_t::up) == state_t::held) {
            const auto id = static_cast<Input_ID>(index);
            events.add(id, id == Input_ID::Cancel && cancel_waits ? event_t::press : 0u);
        }
    }
}

void input_events_t::add_presses(const input_sample_t& sample, bool cancel_waits, queue_t& events) {
    for (std::size_t index = first_input; index < input_count; ++index) {
        input_t& input = inputs_[index];
        if (!sample.held[index] || input.state == state_t::unseen) {
            continue;
        }
        const auto id = static_cast<Input_ID>(index);
        const bool silent = id == Input_ID::Cancel && cancel_waits;
        // A waiting Cancel is recorded as held too, or its release would yield nothing.
        if (std::exchange(input.state, state_t::held) == state_t::up) {
            input.next_repeat = sample.now + sample.repeat.delay;
            if (!silent) {
                events.add(id, event_t::press);
            }
        } else if (!silent && sample.now >= input.next_repeat) {
            // With an interval of 0.1, a repeat due at 1.0 but seen at 1.04 puts the next at 1.0 +
            // 0.1 + 0.02 = 1.12.
            input.next_repeat += sample.repeat.interval + (sample.now - input.next_repeat) * lateness_kept;
            events.add(id, event_t::press | event_t::repeat);
        }
    }
}

void input_events_t::add_wheel(const input_sample_t::wheel_t& wheel, queue_t& events) {
    if (wheel.threshold <= 0) {
        return;
    }
    wheel_ = math::wrapping_add(wheel_, wheel.motion);
    if (wheel_ < -wheel.threshold) {
        wheel_ = wheel.rest;
        events.add_click(Input_ID::WheelDown);
    }
    // With a threshold of 60 and a rest of 20, a step up leaves -20, so the next one takes more
    // than 80 further up. The count restarts instead of being reduced, so one large motion is
    // still one step.
    if (wheel_ > wheel.threshold) {
        wheel_ = -wheel.rest;
        events.add_click(Input_ID::WheelUp);
    }
}

} // namespace menu2
