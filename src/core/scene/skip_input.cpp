/*
 * Answers whether the fast-forward input is held, by testing a binding against the current state
 * of keyboard and pad. Scenes go by the binding in force, story scenes by the default one or their
 * skip mode.
 */
#include "core/scene/skip_input.h"

#include "device/input/di_application.h"
#include "process/process.h"
#include "script/hooks.h"

namespace velmora::core {
namespace {

constexpr skip_binding_t default_binding{.key = VK_LCONTROL, .pad_button = 2};

bool is_held(skip_binding_t binding) {
    const DIApplication* const input = DIApplication::get();
    // Without an input application nothing counts as held.
    if (!input) {
        return false;
    }
    const auto key_down = [&](std::uint32_t key) { return key != 0 && input->keys().down(key); };
    // Key 0 is ruled out before the lookup. Pad buttons count from 1 but are looked up from 0, so
    // button 2 is tested as index 1.
    return key_down(binding.key) || key_down(input_info::paired_key(binding.key)) ||
           (binding.pad_button > 0 && input->pad().buttons().down(static_cast<std::size_t>(binding.pad_button - 1)) &&
            input_info::trigger_state() == 0);
}

} // namespace

input_info::key_override_list_t<skip_binding_t>& skip_bindings() {
    static input_info::key_override_list_t<skip_binding_t> bindings;
    return bindings;
}

bool skip_input_held() {
    return is_held(skip_bindings().in_force().value_or(default_binding));
}

bool scenario_skip_held(bool skip_mode_in_force) {
    return is_held(default_binding) || (skip_mode_in_force && IsTopProcess(script_process_name));
}

} // namespace velmora::core
