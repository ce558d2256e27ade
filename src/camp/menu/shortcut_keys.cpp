#include "camp/menu/shortcut_keys.h"

#include "device/input/di_application.h"
#include "store/keys/key_config.h"

#include <array>
#include <cstddef>

namespace velmora::camp {
namespace {

constexpr std::uint32_t left_trigger = 1;
constexpr std::uint32_t right_trigger = 2;
// The buttons that pick a slot while a trigger is held, and the slot each gives within the trigger's five. The last
// two buttons share the fifth slot.
constexpr std::array<std::size_t, 6> slot_buttons{1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 6> slot_of_button{0, 1, 2, 3, 4, 4};
constexpr std::int32_t right_trigger_first_slot = 5;

} // namespace

std::int32_t shortcut_slot_pressed() {
    const std::uint32_t triggers = input_info::trigger_state();
    data::KEYCFG& keys = data::KEYCFG::instance();
    const data::sources_t sources(true, triggers == 0);
    for (std::int32_t slot = 0; slot < shortcut_slot_count; ++slot) {
        if (keys.binding(data::key_action::first_shortcut + slot).binding_state(sources).fired) {
            return slot;
        }
    }
    if (triggers != left_trigger && triggers != right_trigger) {
        return -1;
    }
    const DIApplication* input = DIApplication::get();
    if (!input) {
        return -1;
    }
    const std::int32_t first = triggers == right_trigger ? right_trigger_first_slot : 0;
    for (std::size_t i = 0; i < slot_buttons.size(); ++i) {
        if (input->pad().buttons().pressed(slot_buttons[i])) {
            return first + slot_of_button[i];
        }
    }
    return -1;
}

} // namespace velmora::camp
