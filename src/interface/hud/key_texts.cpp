/*
 * Builds the text of one cell of the operation guide from the key configuration and the general
 * text table. input_key_text takes the plain cell from guide_key_text, then shortens it, puts the
 * modifier in front and swaps the pad's button names, in that order. guide_key_text composes a
 * cell from binding names where it has a rule for the id and reads the table for the rest. Nothing
 * is kept between calls but the default configuration, so a cell follows the current bindings.
 */
#include "interface/hud/key_texts.h"

#include "data/text/key_text.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "store/keys/key_config.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora::Interface {
namespace {

using data::KEYCFG;
using data::side_t;

constexpr std::int32_t keyboard_device = 1;
constexpr std::int32_t pad_device = 2;
constexpr std::int32_t pad_rule_count = 10;
constexpr std::uint8_t escape_key = 27;
constexpr KEYCFG::direction_set_t arrow_keys{0x25, 0x26, 0x27, 0x28};
/// Up, left, down and right, as the guide lists them.
constexpr std::array<std::int32_t, 4> direction_entries{0x33, 0x32, 0x35, 0x34};
/// Every action that a player can bind.
constexpr std::array<std::int32_t, 26> bound_actions{1,  2,  3,   4,   5,   6,   7,   8,   9,   10,  11,  12, 13,
                                                     14, 15, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

// A device other than 1 counts as the pad.
side_t side_of(std::int32_t device) {
    return device == keyboard_device ? side_t::keyboard : side_t::pad;
}

// A negative index is raised to 0, since the cast to std::size_t would turn it into a huge one.
std::u16string table_text(std::int32_t id, std::int32_t index = 0) {
    return bt_text(text_group::general, id, static_cast<std::size_t>(std::max(index, 0)));
}

/// Whether the player has changed the device's side of the configuration.
bool customised(std::int32_t device) {
    // Built on the first call and kept for later comparisons. Bindings are compared by name, so a
    // rebinding that yields the same name counts as no change; the direction sets matter for the
    // keyboard only.
    static const KEYCFG defaults = KEYCFG::make_default();
    KEYCFG& current = KEYCFG::instance();
    const side_t side = side_of(device);
    if (side == side_t::keyboard && current.directions != defaults.directions) {
        return true;
    }
    return std::ranges::any_of(bound_actions, [&](std::int32_t action) {
        return current.binding_name(side, action) != defaults.binding_name(side, action);
    });
}

// If the first direction set is the arrow keys, the table's own wording is used. Otherwise four
// names of one character each run together, as in "WASD", and never take parentheses. One longer
// or empty name is enough to switch to the " / " form.
std::u16string direction_names(bool parenthesize) {
    const KEYCFG& config = KEYCFG::instance();
    if (config.directions[0] == arrow_keys) {
        return table_text(guide_id::directions, guide_kind::keyboard);
    }
    std::vector<std::u16string> names;
    bool all_single = true;
    for (const std::int32_t entry : direction_entries) {
        names.push_back(config.binding_name(side_t::keyboard, entry));
        // The separator depends on all four names, so they are collected before any is joined.
        all_single = all_single && names.back().size() == 1;
    }
    std::u16string text;
    for (const std::u16string& name : names) {
        text += all_single || text.empty() ? name : u" / " + name;
    }
    return !all_single && parenthesize ? u"(" + text + u")" : text;
}

// Also false while there is no input application.
bool pad_connected() {
    const DIApplication* input = DIApplication::get();
    return input && input->pad().present();
}

/// Replaces every occurrence that does not sit inside a longer word or number.
std::u16string replace_whole(std::u16string text, std::u16string_view from, std::u16string_view to) {
    // An empty search text would match at every position, and front() and back() below need a
    // character.
    if (from.empty()) {
        return text;
    }
    const auto is_word = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at)) {
        const std::size_t end = at + from.size();
        // A match is refused when an ASCII letter or digit at its edge touches another one
        // outside. "Button1" is not replaced in "Button10", where '1' meets '0', but it is in
        // "Button1 + A".
        const bool bounded = (at == 0 || !is_word(text[at - 1]) || !is_word(from.front())) &&
                             (end == text.size() || !is_word(text[end]) || !is_word(from.back()));
        if (!bounded) {
            at += 1;
            continue;
        }
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so a replacement that contains the searched name is not
        // matched again and the loop ends.
        at += to.size();
    }
    return text;
}

} // namespace

std::u16string guide_binding_name(std::int32_t device, std::int32_t binding) {
    return KEYCFG::instance().binding_name(side_of(device), binding);
}

std::u16string join_key_names(std::span<const std::u16string> names, bool parenthesize) {
    std::vector<std::u16string_view> written;
    std::u16string text;
    for (const std::u16string& name : names) {
        if (name.empty() || std::ranges::find(written, name) != written.end()) {
            continue;
        }
        text += written.empty() ? name : u" / " + name;
        written.push_back(name);
    }
    // Counts the names written, not those given: "A", "A" and "" yield a plain "A" without
    // parentheses.
    return parenthesize && written.size() >= 2 ? u"(" + text + u")" : text;
}

std::u16string guide_key_text(std::int32_t id, std::int32_t kind, bool parenthesize) {
    if (kind != guide_kind::keyboard && kind != guide_kind::pad) {
        return table_text(id, kind);
    }
    const std::int32_t device = kind == guide_kind::keyboard ? keyboard_device : pad_device;
    const auto name = [device](std::int32_t binding) { return guide_binding_name(device, binding); };
    const auto joined = [&](std::initializer_list<std::u16string> names) {
        return join_key_names(std::span(names.begin(), names.size()), parenthesize);
    };
    const bool changed = customised(device);
    switch (id) {
    case 0x13C: return name(2);
    case 0x13D:
        if (changed) {
            // table_text without an index reads the label column, so the second half is the label
            // of row 0x13C and not a key name.
            return name(1) + u" + " + table_text(0x13C);
        }
        break;
    case 0x13E: return changed ? name(4) : name(3) + u" + " + table_text(0x13C);
    case 0x13F: return name(1) + u" + " + table_text(changed ? 0x13E : 0x13C);
    case 0x140:
        if (device == keyboard_device) {
            return direction_names(parenthesize);
        }
        break;
    case 0x141: return name(1);
    case 0x142: return name(5);
    case 0x143: return name(6);
    case 0x144: return name(15);
    case 0x145:
        // When binding 7 is itself Escape, the join drops the repeat and the name appears once.
        return device == keyboard_device
                   ? joined({name(7), format_text_line(DIApplication::GetKeyNameByVk(escape_key)), u""})
                   : name(7);
    case 0x146: return joined({name(12), name(13), name(14)});
    case 0x147: return joined({name(8), name(9)});
    case 0x148: return joined({name(10), name(11)});
    default: break;
    }
    return table_text(id, kind);
}

std::u16string first_key_only(std::u16string_view text) {
    const std::size_t slash = text.find(u'/');
    // A slash at the very end separates nothing, so a key whose whole name is "/" survives.
    if (slash == std::u16string_view::npos || slash + 1 == text.size()) {
        return std::u16string(text);
    }
    // Drops the blanks before the slash as well: "A / B" has its slash at 2, start goes back to 1,
    // and "A" remains.
    std::size_t start = slash;
    while (start > 0 && (text[start - 1] == u' ' || (text[start - 1] >= u'\t' && text[start - 1] <= u'\r'))) {
        --start;
    }
    return std::u16string(text.substr(0, start));
}

std::u16string apply_pad_name_rules(std::u16string_view text) {
    std::u16string result(text);
    for (std::int32_t button = 0; button < pad_rule_count; ++button) {
        result = replace_whole(std::move(result),
                               DIApplication::GetButtonName(button, DIApplication::button_names_t::direct_input),
                               DIApplication::GetButtonName(button, DIApplication::button_names_t::xinput));
    }
    return result;
}

std::u16string input_key_text(std::int32_t id, std::int32_t kind, std::int32_t combine, bool compact) {
    // These three rows hold a single binding name each, so the parentheses asked for through
    // combined only ever show in the modifier.
    const bool combined = combine != 0 && (kind == guide_kind::keyboard || kind == guide_kind::pad) &&
                          (id == 0x141 || id == 0x142 || id == 0x143);
    std::u16string text = guide_key_text(id, kind, combined);
    // Returns before the modifier is added, so a cell without a key never shows a modifier alone.
    if (text.empty()) {
        return u"-";
    }
    const bool rename = kind == guide_kind::pad && pad_connected();
    const auto with_modifier = [&](std::u16string body) {
        if (!combined) {
            return body;
        }
        // With combine 1 the modifier is the label of the direction row; with another non-zero
        // value it is the direction text for the same device.
        const std::u16string modifier =
            guide_key_text(guide_id::directions, combine == 1 ? guide_kind::label : kind, true);
        return modifier.empty() ? body : modifier + u" + " + body;
    };
    if (!compact && !rename) {
        return with_modifier(std::move(text));
    }
    // Must come before the modifier is added, or the cut at the first slash could fall inside a
    // modifier such as "(Up / Left / Down / Right)" and lose the key itself.
    if (compact) {
        text = first_key_only(text);
    }
    text = with_modifier(std::move(text));
    // Renaming comes last so that it reaches the modifier as well as the key.
    return rename ? apply_pad_name_rules(text) : text;
}

} // namespace velmora::Interface
