#pragma once

#include "device/input/key_overrides.h"

#include <cstdint>

// The input that fast-forwards a scene while it is held. A pad button counts only while neither trigger is pulled.
namespace velmora::core {

struct skip_binding_t {
    /// 0 for none. Its twin on the other side of the keyboard counts too.
    std::uint8_t key = 0;
    /// Numbered from 1; 0 or less for none.
    std::int8_t pad_button = 0;
};

/// Without an entry, the input is either Control key or the pad's second button.
[[nodiscard]] input_info::key_override_list_t<skip_binding_t>& skip_bindings();

[[nodiscard]] bool skip_input_held();
/// For story scenes, which know no bindings, but have a skip mode that counts while one of them is on top.
[[nodiscard]] bool scenario_skip_held(bool skip_mode_in_force);

} // namespace velmora::core
