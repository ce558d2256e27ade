/*
 * Lets scripts put lines, speakers, faces and fonts into the message display and ask for its
 * measures. Text and log entries go on to the message code, while drawing time, position, columns
 * and the enter cursor are kept in the shared text_options(). Numbers that scripts use to say "no
 * choice" are turned into empty optionals or defaults here, so the text code does not have to know
 * them.
 */
#include "bindings/families.h"
#include "scenario/message/back_log.h"
#include "scenario/message/fonts.h"
#include "scenario/message/message_text.h"
#include "scenario/message/slots.h"
#include "scenario/message/text_options.h"
#include "scenario/state/global_words.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace bindings {
namespace {

using namespace scenario;

// The answer is true for any line, since queueing gives no result to pass on.
bool add_text(std::u16string_view line) {
    queue_page_line(line);
    return true;
}

void set_font(float scale, std::int32_t weight, bool italic, bool underline, bool strike_out, std::u16string_view face,
              std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // The colour's alpha is fixed at 0xff, so scripts choose only red, green and blue and the font
    // is opaque.
    set_slot_font({scale, weight, italic, underline, strike_out, face, gfx::argb(0xff, red, green, blue)});
}

void set_draw_time(double seconds) {
    // A negative number, and NaN too, removes the script's choice. 0 is a real choice and is kept.
    text_options().draw_time = seconds >= 0 ? std::optional(seconds) : std::nullopt;
}

// Each coordinate is judged by itself, so a script can fix x and leave y open.
void set_draw_point(std::int32_t x, std::int32_t y) {
    constexpr std::int32_t lowest = -10000;
    const auto chosen = [](std::int32_t value) {
        // -10000 is still a position, -10001 is none, and neither is INT32_MAX. Negative positions
        // down to the bound stay usable.
        return value >= lowest && value != INT32_MAX ? std::optional(value) : std::nullopt;
    };
    text_options().draw_x = chosen(x);
    text_options().draw_y = chosen(y);
}

void set_enter_cursor(bool shown, bool follows_text, bool suppressed) {
    text_options().indicator = shown;
    text_options().indicator_follows_text = follows_text;
    text_options().indicator_suppressed = suppressed;
}

std::int32_t message_length(std::u16string_view text, bool in_graphemes) {
    // Global words are expanded before measuring, so the length is that of the replaced text and
    // not of the placeholders. The unit matters: a letter with a combining accent is one grapheme
    // even though it is made of two characters.
    return GetMessageLength(expand_global_words(text),
                            in_graphemes ? length_unit_t::graphemes : length_unit_t::ansi_bytes);
}

void record_log(std::u16string_view message, std::u16string_view name, std::u16string_view voice,
                std::u16string_view face) {
    msgwin_state().Record(message, name, voice, face);
}

} // namespace

void bind_story_text(script::api_t& api) {
    api.bind("_text", add_text);
    api.bind("_name", set_speaker);
    api.bind("_face", set_slot_face);
    api.bind("_font", set_font);
    api.bind("_frame", set_frame);
    api.bind("_RecordLog", record_log);

    api.bind("_GetTextFontSizeBase", message_font_size);
    api.bind("_GetTextHeightBase", message_line_height);
    api.bind("_GetTextFontSize", slot_font_size);
    // The height follows the slot's current font size, unlike _GetTextHeightBase, which asks for
    // the message line height.
    api.bind("_GetTextHeight", [] { return line_height_for(slot_font_size()); });
    api.bind("_GetMsgLength", message_length);

    api.bind("_SetTextDrawTime", set_draw_time);
    api.bind("_SetTextDrawPoint", set_draw_point);
    // Numbers below 1 bring back the default: 0 gives default_text_column, 20 gives 20.
    api.bind("_SetTextColumn", [](std::int32_t n) { text_options().columns = n >= 1 ? n : default_text_column; });
    // While there is a message window the default is reported, whatever _SetTextColumn stored. The
    // stored number shows only without a window.
    api.bind("_GetTextColumn", [] { return msgwin_state().window() ? default_text_column : text_options().columns; });
    api.bind("_SetEnterCursor", set_enter_cursor);
}

} // namespace bindings
