#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Battle messages: a text of btText whose placeholders are filled with names and numbers.
///
///     bt_message_t line{bt_text_expand(hit_message)};
///     put_number_text(coloured_text_by_id(line, race), damage);
namespace velmora {

struct bt_message_t {
    std::u16string text;
    int item_count = 0; ///< The item names that were put in so far.
};

enum class placeholder_t {
    unit = 0,  ///< "<unit>"
    skill = 1, ///< "<skill>"
    item = 2,  ///< "<item>" for a message's first item, "<item2>" for those after it
    item2 = 3, ///< "<item2>"
    trap = 4,  ///< "<trap>"
    num = 5,   ///< "<num>"
    str = 6,   ///< "<str>"
    col = 7,   ///< "<col>"
};

namespace text_colour {
inline constexpr std::u16string_view hero = u"[80ffff]";
inline constexpr std::u16string_view unit = u"[ff8000]";
inline constexpr std::u16string_view item = u"[ffff40]";
inline constexpr std::u16string_view skill = u"[ff80ff]";
inline constexpr std::u16string_view trap = u"[40ff40]";
inline constexpr std::u16string_view end = u"[]";
} // namespace text_colour

/// A message's text without its markup: "<wWORD>" becomes WORD, and the one- and two-letter tags that start with
/// d, s, w or i go. Placeholders stay. A missing text is empty.
[[nodiscard]] std::u16string bt_text_expand(std::int32_t id, std::size_t index = 0);

/// Puts a text, as it stands, wherever the message has the placeholder. A kind that is none changes nothing.
bt_message_t& append_coloured_text(bt_message_t& message, placeholder_t kind, std::u16string_view text,
                                   std::u16string_view colour = {});

// An id without a name puts in the empty text.

bt_message_t& put_unit_name(bt_message_t& message, std::int32_t id, std::u16string_view colour);
/// A unit's name, in the colour of the heroes or of the other units.
bt_message_t& coloured_text_by_id(bt_message_t& message, std::int32_t id);
/// A skill's name.
bt_message_t& append_text_ff80ff(bt_message_t& message, std::int32_t id);
/// The name of a unit, trap, item or skill, as the class of the id says. Any other id changes nothing.
bt_message_t& put_name_by_text_id(bt_message_t& message, std::int32_t id);

inline bt_message_t& text_of(bt_message_t& message, std::int32_t id) {
    return put_name_by_text_id(message, id);
}

bt_message_t& put_number_text(bt_message_t& message, std::int32_t number);
/// Fills "<col>".
bt_message_t& append_text_kind7(bt_message_t& message, std::u16string_view text);

} // namespace velmora
