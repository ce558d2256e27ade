#pragma once

#include "platform/math/geometry.h"

#include <array>
#include <cstdint>

/// The stored choices of a pad and of the window's place. They are not held in memory.
namespace settings {

using pad_identity_t = std::array<std::uint8_t, 16>;

struct pad_choice_t {
    enum class kind_t {
        automatic,   ///< Any pad, else XInput pad 0.
        unnamed,     ///< The player wants to name a pad but has not: any pad, without that fallback.
        xinput,      ///< The pad of user_index.
        directinput, ///< The pad of identity.
    };

    kind_t kind = kind_t::automatic;
    std::uint32_t user_index = 0;
    pad_identity_t identity{};

    friend bool operator==(const pad_choice_t&, const pad_choice_t&) = default;
};

[[nodiscard]] pad_choice_t read_pad_choice();
/// Whether the stored identity is to be used. The default, false, creates no value.
void store_pad_state(bool named);
void store_pad_identity(std::uint32_t user_index);
void store_pad_identity(const pad_identity_t& identity);
void erase_pad_choice();

/// The stored place of the framed window. What is not stored comes from the fallback.
[[nodiscard]] math::rect_t read_window_rect(const math::rect_t& fallback);
void store_window_rect(const math::rect_t& rect);

} // namespace settings
