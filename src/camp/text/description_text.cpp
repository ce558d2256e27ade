#include "camp/text/description_text.h"

#include "data/text/text_table.h"
#include "foundation/system/log_stream.h"
#include "platform/os/format.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <optional>
#include <regex>
#include <string>

namespace velmora::camp {
namespace {

constexpr std::int32_t mark_pattern_text = 168;
constexpr std::int32_t shortcut_note_text = 138;
constexpr std::int32_t first_member = 10;
constexpr std::int32_t second_member = 20;

/// The pattern, compiled once; empty when it is missing or cannot be compiled.
struct mark_pattern_t {
    // Set before compiling is tried, so a missing or broken pattern costs one attempt and at most
    // one warning until the next reset.
    bool read = false;
    std::optional<std::wregex> pattern;
};

mark_pattern_t& mark_pattern() {
    static mark_pattern_t pattern;
    return pattern;
}

// Goes unit by unit without joining surrogate pairs, and from_wide goes back the same way, so
// characters outside the basic plane survive the round trip. The detour is needed because the
// standard library has regex traits for char and wchar_t, not for char16_t.
std::wstring to_wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::u16string from_wide(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

} // namespace

std::u16string colour_tag(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return os::format(u"[%02x%02x%02x]", red, green, blue);
}

std::u16string signed_text(std::int64_t value) {
    return value >= 0 ? os::format(u"+%d", value) : os::format(u"%d", value);
}

void tally_text_t::add(std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    // A linear search keeps the order of first arrival: adding A, B, A gives (A, 2), (B, 1).
    for (auto& [listed, count] : entries_) {
        if (listed == text) {
            ++count;
            return;
        }
    }
    entries_.emplace_back(std::u16string(text), 1);
}

std::u16string shortcut_keys_text(std::pair<std::int32_t, std::int32_t> key) {
    const std::int32_t leader = data::ivalue_at(data::ivalue::player_id);
    // An id of 0 stands for no shortcut, and only the two listed leaders have a row in the table.
    if (key.first == 0 || (leader != first_member && leader != second_member)) {
        return {};
    }
    const auto& row = data::shortcut_table()[leader == first_member ? 0 : 1];
    std::u16string list;
    for (std::size_t slot = 0; slot < row.size(); ++slot) {
        if (row[slot].id != key.first || row[slot].value != key.second) {
            continue;
        }
        if (!list.empty()) {
            list += u", ";
        }
        // Slots are named by their digit key: slot 0 gives 1, slot 8 gives 9 and slot 9 wraps to
        // 0. Several matching slots are joined, as in "1, 0".
        list += os::format(u"%d", static_cast<std::int32_t>((slot + 1) % 10));
    }
    if (list.empty()) {
        return {};
    }
    return os::format(bt_text(text_group::general, shortcut_note_text), list);
}

std::u16string strip_marks(std::u16string_view text) {
    mark_pattern_t& marks = mark_pattern();
    if (!marks.read) {
        marks.read = true;
        const std::u16string& source = bt_text(text_group::general, mark_pattern_text);
        if (!source.empty()) {
            try {
                marks.pattern.emplace(to_wide(source));
            } catch (const std::regex_error&) {
                log_warning(u"The pattern of marks to strip is not a valid expression; texts keep their marks.");
            }
        }
    }
    if (!marks.pattern) {
        return std::u16string(text);
    }
    return from_wide(std::regex_replace(to_wide(text), *marks.pattern, L" "));
}

void reset_strip_marks() {
    // Assigning a fresh value clears both the pattern and its read flag; clearing the pattern
    // alone would leave texts unstripped from then on.
    mark_pattern() = {};
}

description_t plain_description(balloon_viewer_t& viewer, const std::u16string& title, const std::u16string& body,
                                bool title_emphasis, bool body_emphasis) {
    entry_handle_t handle = viewer.open_entry();
    viewer.add_text(0, handle, 1, wstring_t(title), false, title_emphasis);
    viewer.add_text(0, handle, 5, wstring_t(body), true, body_emphasis);
    return handle.owner;
}

description_t title_description(balloon_viewer_t& viewer, const std::u16string& title) {
    return plain_description(viewer, title, {});
}

std::u16string command_title(std::int32_t text_id, std::int32_t unit) {
    const std::u16string& label = bt_text(text_group::general, text_id);
    // The label is used as a format only if it holds "%s" and there is a unit to fill it;
    // otherwise it is returned untouched, with a "%s" still visible when the unit is 0.
    if (unit != 0 && label.find(u"%s") != std::u16string::npos) {
        return os::format(label, bt_text(text_group::names, unit));
    }
    return label;
}

description_t text_description(balloon_viewer_t& viewer, std::int32_t text_id, std::int32_t unit) {
    entry_handle_t handle = viewer.open_entry();
    viewer.add_text(0, handle, 1, wstring_t(command_title(text_id, unit)));
    viewer.add_text(0, handle, 5, wstring_t(bt_text(text_group::general, text_id, 1)), true);
    return handle.owner;
}

} // namespace velmora::camp
