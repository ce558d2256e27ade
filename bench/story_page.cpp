/*
 * Builds the page that the story benchmarks draw, layers first and text after, by feeding the
 * scenario code; the drawing itself is left to the caller's frame function.
 */
#include "story_page.h"

#include "frames.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/tween.h"
#include "scenario/flow/pace.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "settings/message_window.h"

#include <string>

namespace bench {

using namespace scenario;

void show_story_layers(story_layers_t layers) {
    for (const std::u16string_view name : {u"a", u"b", u"c", u"d"}) {
        // Layer a has to come first: with one_picture, b, c and d refer to it as #a instead of
        // loading the file.
        const bool copy = layers == story_layers_t::one_picture && name != u"a";
        make_layer(copy ? u"#a" : u"layer", name, 0, -1, {-1, -1});
        queue_effect({.type = static_cast<std::int32_t>(tween_type_t::alpha), .x = gfx::alpha_of(tint) / 255.0});
        queue_effect({});
    }
}

void show_full_story_page() {
    settings::load_message_font();
    prepare_message_window();
    set_speaker(u"語り手");
    for (int row = 0; row < story_text_rows; ++row) {
        std::u16string line;
        for (int column = 0; column < story_text_columns; ++column) {
            // Each cell gets its own ideograph: row 1, column 0 lies 28 code points after the
            // first, so all 84 differ.
            line += static_cast<char16_t>(u'一' + row * story_text_columns + column);
        }
        queue_page_line(line);
    }
    end_page(0, 0, false);
    complete_typing();
    advance_slot_fade(1);
}

} // namespace bench
