/*
 * Reads variable names and comments from a script source and shows them in a table window beside
 * their current values. open_variable_list() parses the text once and fills the fixed columns;
 * refresh_variable_list() then looks up each value by the name in its row. The one window is held
 * here, and variable_list() is the way to ask for it, because it also drops a window that has been
 * closed.
 */
#include "scenario/flow/variable_list.h"

#include "data/locale/localize_info.h"
#include "data/locale/messages.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/text_file.h"
#include "platform/dialog/table_window.h"
#include "platform/os/format.h"
#include "script/variables.h"

#include <algorithm>
#include <memory>

namespace scenario {
namespace {

constexpr std::int32_t header_message = 0xE0;
// Matches a comment line with the word codepage and a number, and captures the digits, such as
// 932.
constexpr std::string_view code_page_pattern = R"(^\s*//\s*codepage\s+(\d+).*$)";
constexpr math::extent_t window_size{360, 240};

// These positions must match the order of the columns given in open_variable_list().
enum column_t : std::size_t { number_column, name_column, decimal_column, hex_column };

// May still hold a window that the user has closed, until the next variable_list() call.
std::unique_ptr<dialog::table_window_t> list_window;

/// Takes the text before the first of these characters off the front, and that character with it.
std::u16string_view take_until(std::u16string_view& text, std::u16string_view ends) {
    const std::u16string_view taken = text.substr(0, text.find_first_of(ends));
    // If no end character is found, all the text is taken and nothing is left; the min keeps the
    // extra one for the end character from running past the end. A line end of two characters
    // yields an empty piece after the line, which the parser skips.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

std::u16string_view after_any_of(std::u16string_view text, std::u16string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::u16string_view leading_identifier(std::u16string_view line) {
    const auto is_digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const auto is_part = [&](char16_t c) {
        return is_digit(c) || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    const std::u16string_view name(line.begin(), std::ranges::find_if_not(line, is_part));
    // Only ASCII letters, digits and underscores count, and a name cannot begin with a digit:
    // "gold2 = 0" gives "gold2", "2gold" gives nothing.
    return name.empty() || is_digit(name.front()) ? std::u16string_view() : name;
}

std::u16string_view comment_of(std::u16string_view line) {
    const std::size_t mark = line.find(u"//");
    // Skips however many slashes there are, then the blanks, so three slashes before "coins" still
    // give "coins".
    return mark == line.npos ? std::u16string_view() : after_any_of(after_any_of(line.substr(mark), u"/"), u" \t");
}

} // namespace

std::vector<declared_variable_t> parse_variable_declarations(std::u16string_view text, std::u16string_view header) {
    // Tabs end a piece too, so the header is found even when a tab sets it off from other text on
    // its line. The piece must equal it exactly; if none does, the text is used up and the list is
    // empty.
    while (!text.empty() && take_until(text, u"\r\n\t") != header) {
    }
    std::vector<declared_variable_t> variables;
    while (!text.empty()) {
        const std::u16string_view line = after_any_of(take_until(text, u"\r\n"), u" \t");
        const std::u16string_view name = leading_identifier(line);
        // Only the whole name ends the list; "end_count" is an ordinary variable.
        if (name == u"end") {
            break;
        }
        if (!name.empty()) {
            variables.push_back({std::u16string(name), std::u16string(comment_of(line))});
        }
    }
    return variables;
}

void open_variable_list() {
    if (variable_list()) {
        return;
    }
    const std::u16string text = LoadTextFile(CreateFileName(FILE_KIND::compiled_script, u"_variable.esc"),
                                             GetLocalizeInfo().codepage, code_page_pattern);
    dialog::table_t table{{{u"No.", 18}, {u"Name", 80}, {u"Dec", 42}, {u"Hex", 42}, {u"Comment", 150}}, {}};
    for (auto& [name, comment] : parse_variable_declarations(text, system_message(header_message))) {
        // The size is read before the row is added, so numbering starts at 0. The two value cells
        // stay empty until the refresh below.
        table.rows.push_back({os::format(u"%zu", table.rows.size()), std::move(name), {}, {}, std::move(comment)});
    }
    list_window = std::make_unique<dialog::table_window_t>(u"Value List", window_size, std::move(table));
    refresh_variable_list();
}

const dialog::table_window_t* variable_list() {
    if (list_window && list_window->closed()) {
        close_variable_list();
    }
    return list_window.get();
}

void refresh_variable_list() {
    // Asks for the window again before each row, so the loop ends if it has been closed meanwhile.
    for (std::size_t row = 0; variable_list() && row < list_window->table().rows.size(); ++row) {
        const std::int32_t value = get_named_int(os::to_utf8(list_window->table().rows[row][name_column]));
        list_window->set_cell(row, decimal_column, os::format(u"%d", value));
        // The same 32 bits in both columns: -1 shows as -1 and ffffffff.
        list_window->set_cell(row, hex_column, os::format(u"%08x", value));
    }
}

void close_variable_list() {
    list_window.reset();
}

} // namespace scenario
