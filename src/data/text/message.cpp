/*
 * Turns a stored message into a finished line in two steps. bt_text_expand strips the markup and
 * leaves the placeholders; the other functions then replace placeholders inside one bt_message_t
 * and return it, so that calls can be chained. Every replacement goes through
 * append_coloured_text, which also counts the items. Item names therefore have to be put in the
 * order in which the sentence names them.
 */
#include "data/text/message.h"

#include "data/game_id.h"
#include "data/text/text_table.h"
#include "foundation/strings/wide_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace velmora {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// Indexed by the value of placeholder_t, so the order here must follow that enum.
constexpr std::array<std::u16string_view, 8> placeholder_tags{u"<unit>", u"<skill>", u"<item>", u"<item2>",
                                                              u"<trap>", u"<num>",   u"<str>",  u"<col>"};
constexpr std::array hero_ids{10, 20, 30};

/// Replaces each tag, from a '<' to the next '>', for whose inside the rule gives a text.
template <class Rule>
std::u16string rewrite_tags(std::u16string_view text, Rule rule) {
    std::u16string result;
    while (!text.empty()) {
        // A '<' that is never closed gives npos and is copied like an ordinary character.
        const std::size_t end = text.front() == u'<' ? text.find(u'>') : npos;
        const std::optional<std::u16string_view> kept = end != npos ? rule(text.substr(1, end - 1)) : std::nullopt;
        // An empty result from the rule removes the tag, while nullopt keeps it: then one
        // character is copied and the scan goes on right behind it.
        result += kept.value_or(text.substr(0, 1));
        text.remove_prefix(kept ? end + 1 : 1);
    }
    return result;
}

std::optional<std::u16string_view> word_of_tag(std::u16string_view tag) {
    return tag.size() > 1 && tag.front() == u'w' ? std::optional(tag.substr(1)) : std::nullopt;
}

std::optional<std::u16string_view> nothing_for_control_tag(std::u16string_view tag) {
    // The length limit spares placeholders such as "<str>" and "<item>". An empty "<>" stays too,
    // since find_first_of gives npos for it.
    const bool is_control = tag.size() <= 2 && tag.find_first_of(u"dswi") == 0;
    return is_control ? std::optional(std::u16string_view()) : std::nullopt;
}

std::u16string replace_all(std::u16string_view text, std::u16string_view tag, std::u16string_view replacement) {
    std::u16string result;
    // The search goes on behind each replacement, so a name that contains the tag itself is not
    // expanded again. The tag must not be empty, or the loop would never advance.
    for (std::size_t at = text.find(tag); at != npos; at = text.find(tag)) {
        result.append(text.substr(0, at)).append(replacement);
        text.remove_prefix(at + tag.size());
    }
    return result.append(text);
}

bt_message_t& put_name(bt_message_t& message, placeholder_t kind, std::int32_t id, std::u16string_view colour) {
    return append_coloured_text(message, kind, bt_text(text_group::names, id), colour);
}

} // namespace

std::u16string bt_text_expand(std::int32_t id, std::size_t index) {
    // Words go first: "<wA>" has only two letters inside, so the control rule would delete it
    // together with its A.
    return rewrite_tags(rewrite_tags(bt_text(text_group::messages, id, index), word_of_tag), nothing_for_control_tag);
}

bt_message_t& append_coloured_text(bt_message_t& message, placeholder_t kind, std::u16string_view text,
                                   std::u16string_view colour) {
    // Counts for items only, and even if the text lacks the tag. The first item finds 0 and keeps
    // "<item>"; the second finds 1 and goes to "<item2>".
    if (kind == placeholder_t::item && message.item_count++ > 0) {
        kind = placeholder_t::item2;
    }
    // A negative kind turns into a huge index here, so one comparison rejects both ends.
    if (const auto tag = static_cast<std::size_t>(kind); tag < placeholder_tags.size()) {
        const std::u16string replacement =
            colour.empty() ? std::u16string(text) : format_wide_4096(u"%s%s[]", colour, text);
        message.text = replace_all(message.text, placeholder_tags[tag], replacement);
    }
    return message;
}

bt_message_t& put_unit_name(bt_message_t& message, std::int32_t id, std::u16string_view colour) {
    return put_name(message, placeholder_t::unit, id, colour);
}

bt_message_t& coloured_text_by_id(bt_message_t& message, std::int32_t id) {
    return put_unit_name(message, id, std::ranges::count(hero_ids, id) != 0 ? text_colour::hero : text_colour::unit);
}

bt_message_t& append_text_ff80ff(bt_message_t& message, std::int32_t id) {
    return put_name(message, placeholder_t::skill, id, text_colour::skill);
}

bt_message_t& put_name_by_text_id(bt_message_t& message, std::int32_t id) {
    const std::uint8_t kind = id_class_of(id);
    // Items span a range of classes, so they are tested before the switch over single ones.
    if (kind >= id_class::first_item && kind <= id_class::last_item) {
        return put_name(message, placeholder_t::item, id, text_colour::item);
    }
    switch (kind) {
    case id_class::unit: return coloured_text_by_id(message, id);
    case id_class::trap: return put_name(message, placeholder_t::trap, id, text_colour::trap);
    case id_class::skill:
    case id_class::deviltry_skill: return append_text_ff80ff(message, id);
    default: return message;
    }
}

bt_message_t& put_number_text(bt_message_t& message, std::int32_t number) {
    return append_coloured_text(message, placeholder_t::num, format_wide_64(u"%d", number));
}

bt_message_t& append_text_kind7(bt_message_t& message, std::u16string_view text) {
    return append_coloured_text(message, placeholder_t::col, text);
}

} // namespace velmora
