#pragma once

#include "platform/font/log_font.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The fonts of one role, without a height: regular and bold anti-aliased, then regular and bold not anti-aliased.
using font_set_t = std::array<font::description_t, 4>;

/// Menus and scripts name the sets by these numbers.
enum class font_set_id_t : std::int32_t {
    standard,
    monospace,
    proportional,
    traditional,
    console,
    condensed,
    message,
    interface_m,
    interface_p,
};

/// A set of the current language, made on its first use from any thread. An unknown number gives the monospace set.
[[nodiscard]] const font_set_t& font_set(font_set_id_t id);

[[nodiscard]] inline const font_set_t& font_set_default() {
    return font_set(font_set_id_t::standard);
}

[[nodiscard]] inline const font_set_t& font_set_locale() {
    return font_set(font_set_id_t::monospace);
}

[[nodiscard]] inline const font_set_t& font_set_proportional() {
    return font_set(font_set_id_t::proportional);
}

[[nodiscard]] inline const font_set_t& font_set_variant_a() {
    return font_set(font_set_id_t::console);
}

[[nodiscard]] inline const font_set_t& font_set_variant_b() {
    return font_set(font_set_id_t::condensed);
}

[[nodiscard]] inline const font_set_t& message_font_set() {
    return font_set(font_set_id_t::message);
}

[[nodiscard]] inline const font_set_t& interface_font_set() {
    return font_set(font_set_id_t::interface_m);
}

[[nodiscard]] inline const font_set_t& interface_p_font_set() {
    return font_set(font_set_id_t::interface_p);
}

/// The faces whose characters all advance by a whole or a half cell.
[[nodiscard]] const std::vector<std::u16string>& monostep_face_list();

/// One step of reset_localization().
void reset_font_sets();
