#pragma once

#include "scenario/message/message_layout.h"

#include <cstdint>
#include <optional>

namespace scenario {

/// What scripts have chosen for both slots' text.
struct text_options_t {
    /// Seconds for each character, in place of the player's text speed.
    std::optional<double> draw_time;
    /// Where the top left corner of the text area goes. It counts only with an x.
    std::optional<std::int32_t> draw_x;
    std::optional<std::int32_t> draw_y;
    std::int32_t columns = default_text_column;

    bool indicator = true;
    bool indicator_follows_text = false;
    bool indicator_suppressed = false;
};

[[nodiscard]] inline text_options_t& text_options() {
    static text_options_t options;
    return options;
}

} // namespace scenario
