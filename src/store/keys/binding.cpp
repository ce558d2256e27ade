/*
 * Polls keys and pad buttons for an action, and decides when a code shared by two actions counts
 * as a tap. The input functions read the device banks through one common test, and binding_state()
 * judges both devices before it moves the overlap records on. A record is shared by two bindings,
 * so what one of them consumes or resets the other sees at once. A side without records fires on
 * the press, a side with them on the release.
 */
#include "store/keys/binding.h"

#include "device/input/di_application.h"

#include <algorithm>

namespace velmora::data {
namespace {

using state_t = keycfg_binding_t::overlap_t::state_t;

constexpr side_t devices[] = {side_t::keyboard, side_t::pad};

bool includes(side_t side, side_t device) {
    return side == device || side == side_t::both;
}

/// The test is given a bank of keys or buttons and an index into it.
template <class Test>
bool test_input(side_t side, std::int32_t code, Test test) {
    const DIApplication* input = DIApplication::get();
    if (!input || code <= 0) {
        return false;
    }
    const auto index = static_cast<std::uint32_t>(code);
    if (side == side_t::keyboard) {
        const std::uint32_t pair = input_info::paired_key(index);
        return test(input->keys(), index) || (pair != 0 && test(input->keys(), pair));
    }
    // Pad codes are one above the button's number: code 3 looks at button 2. A side of both
    // matches neither device and answers false.
    return side == side_t::pad && test(input->pad().buttons(), index - 1);
}

} // namespace

sources_t::sources_t(bool enabled) : keyboard(enabled), pad(enabled && input_info::trigger_state() == 0) {}

bool input_held(side_t side, std::int32_t code) {
    return test_input(side, code, [](const auto& bank, std::size_t index) { return bank.down(index); });
}

bool input_triggered(side_t side, std::int32_t code) {
    return test_input(side, code, [](const auto& bank, std::size_t index) { return bank.pressed(index); });
}

bool input_released(side_t side, std::int32_t code) {
    return test_input(side, code, [](const auto& bank, std::size_t index) { return bank.released(index); });
}

binding_result_t keycfg_binding_t::binding_state(sources_t sources, bool force) {
    binding_result_t result{.fired = force};
    for (const side_t side : devices) {
        if (const binding_result_t half = side_state(side, sources.allows(side)); half.fired && !force) {
            result = {true, result.by_release || half.by_release};
        }
    }
    // Records change only after both devices are judged, because a hit on one device also resets
    // the records of the other. With force the halves are passed over, by_release stays false and
    // every record goes idle.
    for (const side_t side : devices) {
        arm_states(side, sources.allows(side), result);
    }
    return result;
}

binding_result_t keycfg_binding_t::side_state(side_t side, bool enabled) const {
    if (!enabled) {
        return {};
    }
    if (overlaps(side).empty()) {
        return {input_triggered(side, code(side)), false};
    }
    const overlap_t& first = *overlaps(side).front();
    // When one key of a left and right pair comes up while the other is still down, the code
    // counts as released and held at once. The held test delays the tap until both are up.
    return {first.state == state_t::armed && !input_held(side, first.code) && input_released(side, first.code), true};
}

void keycfg_binding_t::arm_states(side_t side, bool enabled, binding_result_t result) {
    for (const auto& overlap : overlaps(side)) {
        // A consumed record matches neither branch while its code is held, so it stays consumed
        // and the later release fires nothing. Only then does it go back to idle.
        if (result.fired || !enabled || !input_held(side, overlap->code)) {
            overlap->state = state_t::idle;
        } else if (overlap->state == state_t::idle) {
            overlap->state = state_t::armed;
        }
    }
}

bool keycfg_binding_t::is_pressed(sources_t sources) {
    const bool pressed = std::ranges::any_of(
        devices, [&](side_t device) { return sources.allows(device) && input_triggered(device, code(device)); });
    // In the frame of the press the answer is true and the records are left alone. A frame later
    // it is false with the key still down, and they are consumed.
    consume_held(side_t::both, pressed);
    return pressed;
}

bool keycfg_binding_t::is_held_on(side_t side, sources_t sources, bool force) {
    const bool held = force || std::ranges::any_of(devices, [&](side_t device) {
                          return includes(side, device) && sources.allows(device) && input_held(device, code(device));
                      });
    consume_held(side, held);
    return held;
}

void keycfg_binding_t::update_states(sources_t sources) {
    for (const side_t side : devices) {
        for (const auto& overlap : overlaps(side)) {
            // A consumed record is kept even if its key is up by now; arm_states() is what returns
            // it to idle.
            if (overlap->state != state_t::consumed) {
                overlap->state =
                    sources.allows(side) && input_held(side, overlap->code) ? state_t::consumed : state_t::idle;
            }
        }
    }
}

void keycfg_binding_t::set_states(side_t side, state_t state) {
    for (const side_t device : devices) {
        for (const auto& overlap : overlaps(device)) {
            if (includes(side, device)) {
                overlap->state = state;
            }
        }
    }
}

void keycfg_binding_t::consume_held(side_t side, bool skip) {
    for (const side_t device : devices) {
        for (const auto& overlap : overlaps(device)) {
            if (!skip && includes(side, device) && input_held(device, overlap->code)) {
                overlap->state = state_t::consumed;
            }
        }
    }
}

void keycfg_binding_t::link_pair(keycfg_binding_t& other) {
    for (const side_t side : devices) {
        // Code 0 means unbound. Without this test two actions with no key would share a record.
        if (code(side) != 0 && code(side) == other.code(side)) {
            const auto overlap = std::make_shared<overlap_t>(overlap_t{code(side)});
            overlaps(side).push_back(overlap);
            other.overlaps(side).push_back(overlap);
        }
    }
}

} // namespace velmora::data
