/*
 * Finds display names for keys and pad buttons through a chain of fallbacks, each tried only when
 * the one before gave no text. A key goes from the keyed message to the fixed name, then to the
 * window layer's name for its scan code, and last to a hexadecimal code. GetKeyNameByVk enters the
 * same chain with a scan code looked up from the key.
 */
#include "data/locale/messages.h"
#include "device/input/di_application.h"
#include "platform/os/format.h"
#include "platform/window/keyboard.h"

#include <string_view>

namespace {

// Turns "Left Shift" into "Shift"; a name that is nothing but the side word stays whole, so the
// result is never emptied.
std::u16string without_side(std::u16string name) {
    for (const std::u16string_view side : {u"Left ", u"Right "}) {
        if (name.starts_with(side) && name.size() > side.size()) {
            return name.substr(side.size());
        }
    }
    return name;
}

std::u16string_view localised_name(std::uint8_t key) {
    const std::u16string_view name = keyed_message_text(key).value_or(u"");
    return !name.empty() ? name : fixed_name_text(key).value_or(u"");
}

} // namespace

std::u16string DIApplication::GetKeyName(window::lparam_t key_info, std::uint8_t key) {
    const window::scan_code_t scan = window::key_info_t::of(key_info).scan;
    // Callers that know only the scan code pass 0; the key found here then serves all the steps
    // below.
    if (key == 0) {
        key = window::key_at(scan);
    }
    if (const std::u16string_view name = localised_name(key); !name.empty()) {
        return std::u16string(name);
    }
    if (const std::u16string name = window::key_name(scan); !name.empty()) {
        return velmora::input_info::paired_key(key) != 0 ? without_side(name) : name;
    }
    if (key != 0) {
        return os::format(u"Vk%02X", key);
    }
    constexpr int extended_prefix = 0xE0;
    // Scan code 0x1C gives "Sc1C.E0" when extended and "Sc1C.00" otherwise. With neither key nor
    // scan code the name is empty.
    return scan.code != 0 ? os::format(u"Sc%02X.%02X", scan.code, scan.extended ? extended_prefix : 0) : u"";
}

std::u16string DIApplication::GetKeyNameByVk(std::uint8_t key) {
    key = window::left_sided(key);
    return GetKeyName(window::key_info_t{window::scan_code_of(key).value_or(window::scan_code_t{})}.packed(), key);
}

std::u16string DIApplication::GetButtonName(int button, button_names_t names) {
    if (button == -1) {
        return {};
    }
    // Without an instance, or with an active pad that is no joystick, the XInput names apply.
    const bool direct_input = names == button_names_t::direct_input ||
                              (names == button_names_t::active_pad && get() && get()->pad().joystick());
    const std::u16string_view name =
        message_text_or_empty(direct_input ? message_group_t::pad_dinput : message_group_t::pad_xinput, button);
    return !name.empty() ? std::u16string(name) : os::format(u"%d", button);
}
