#pragma once

#include "ui/frame_menu/menu.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace scenario {

struct choice_item_t {
    CMenu::SItem row;
    bool is_default = false;
    /// The virtual keys that choose it.
    std::vector<std::uint32_t> keys;
};

/// Reads the marks at the start of a choice's text. Nothing when no text follows them.
///
///     !     the cursor starts here
///     *     a heading, which the cursor passes over
///     @     the cursor may rest here, but the row cannot be chosen
///     +     centred
///     &y    the key y chooses it, and is shown after the text; &+y is the same
///     &-y   the key is not shown
[[nodiscard]] std::optional<choice_item_t> parse_choice_item(std::u16string_view text);

} // namespace scenario
