/*
 * Keeps typed values in a text file of headed sections, with one name=value line for each value.
 * Every read loads and parses the file anew. A change takes the lock, loads the file, edits its
 * lines in memory and writes the result back in one step, only if the text differs. Names,
 * headings and text values are escaped on the way out and unescaped for comparing and reading, so
 * none of them can be mistaken for the file's own punctuation.
 */
#include "platform/os/registry.h"

#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/format.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace os {
namespace {

constexpr char16_t file_name[] = u"settings.txt";
constexpr char16_t lock_name[] = u"settings.lock";
constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
constexpr std::string_view number_tag = "dword:";
constexpr std::string_view text_tag = "text:";
constexpr std::string_view bytes_tag = "hex(";

template <class T>
std::optional<T> parse_number(std::string_view text, int base) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // The number must fill the whole text: "12x", an empty text and a value out of the type's
    // range all give nothing.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

/// UTF-8, with \uXXXX for whatever would break the line or has no UTF-8 form.
std::string escape(std::u16string_view text) {
    std::u16string escaped;
    for (std::size_t position = 0; position < text.size();) {
        const char32_t c = next_code_point(text, position);
        if (c < ' ' || c == '\\' || c == '=' || c == '[' || (c >= 0xd800 && c <= 0xdfff)) {
            escaped += format(u"\\u%04x", c);
        } else {
            append_code_point(escaped, c);
        }
    }
    return to_utf8(escaped);
}

std::u16string unescape(std::string_view text) {
    constexpr std::size_t escape_length = 6;
    std::u16string plain;
    // The search starts from the front each time, because the part already handled has been cut
    // off. Cutting at a backslash never splits a UTF-8 sequence.
    for (std::size_t mark = text.find("\\u"); mark != text.npos; mark = text.find("\\u")) {
        const auto unit = parse_number<std::uint16_t>(text.substr(mark + 2, 4), 16);
        if (!unit || text.size() - mark < escape_length) {
            break;
        }
        plain += from_utf8(text.substr(0, mark)) + static_cast<char16_t>(*unit);
        text.remove_prefix(mark + escape_length);
    }
    return plain + from_utf8(text);
}

std::string value_text(const registry_value_t& value) {
    byte_reader_t reader(value.data);
    // The short form is only for data of exactly four bytes, so that reading gives the same bytes
    // back. It is signed: ff ff ff ff is written as dword:-1.
    if (value.type == REG_DWORD && value.data.size() == sizeof(std::int32_t)) {
        return format("%s%d", number_tag, reader.i32());
    }
    if (value.type == REG_SZ) {
        const std::u16string text = reader.fixed_wide_text(value.data.size() / sizeof(char16_t));
        // The text form is used only when the text and one closing zero account for all the data,
        // because parse_value adds exactly one. "Hi" in 6 bytes passes, as (2 + 1) * 2 = 6; in 7
        // bytes it does not, and goes to the hex form.
        if ((text.size() + 1) * sizeof(char16_t) == value.data.size()) {
            return std::string(text_tag) + escape(text);
        }
    }
    // Type 3 with the bytes 01 ff becomes hex(3):01ff, which parse_bytes reads back after the tag.
    std::string text = format("%s%u):", bytes_tag, value.type);
    for (const std::uint8_t byte : value.data) {
        text += format("%02x", byte);
    }
    return text;
}

/// Reads "TYPE):HEX".
std::optional<registry_value_t> parse_bytes(std::string_view text) {
    const std::size_t type_end = text.find("):");
    const auto type = parse_number<std::uint32_t>(text.substr(0, type_end), 10);
    // If "):" is absent, the number was parsed from the whole text, so type_end is checked even
    // when the type is valid.
    if (!type || type_end == text.npos) {
        return std::nullopt;
    }
    registry_value_t value{static_cast<registry_type_t>(*type)};
    for (text.remove_prefix(type_end + 2); !text.empty(); text.remove_prefix(2)) {
        const auto byte = parse_number<std::uint8_t>(text.substr(0, 2), 16);
        // A single digit left at the end parses too. Refusing it also keeps the loop from removing
        // two characters where there is one.
        if (!byte || text.size() < 2) {
            return std::nullopt;
        }
        value.data.push_back(*byte);
    }
    return value;
}

std::optional<registry_value_t> parse_value(std::string_view text) {
    if (text.starts_with(number_tag)) {
        if (const auto number = parse_number<std::int32_t>(text.substr(number_tag.size()), 10)) {
            return registry_value_t{REG_DWORD, byte_writer_t().i32(*number).take()};
        }
    } else if (text.starts_with(text_tag)) {
        return registry_value_t{REG_SZ,
                                byte_writer_t().wide_text(unescape(text.substr(text_tag.size()))).u16(0).take()};
    } else if (text.starts_with(bytes_tag)) {
        return parse_bytes(text.substr(bytes_tag.size()));
    }
    // Reached for an unknown tag and for a malformed number. The caller then sees no value,
    // although the line stays in the file.
    return std::nullopt;
}

/// The file as its lines, so that a change keeps every other line, even one that makes no sense here.
class document_t {
public:
    explicit document_t(std::string_view text) {
        if (text.starts_with(byte_order_mark)) {
            text.remove_prefix(byte_order_mark.size());
        }
        while (!text.empty()) {
            const std::string_view line = text.substr(0, text.find('\n'));
            // The lines are copies, so the text passed in may go away afterwards. A '\r' before
            // the line break is dropped, and text() does not put it back.
            lines_.emplace_back(line.substr(0, line.size() - line.ends_with('\r')));
            text.remove_prefix(std::min(line.size() + 1, text.size()));
        }
    }

    [[nodiscard]] std::optional<registry_value_t> get(std::u16string_view section, std::u16string_view name) const {
        const place_t place = locate(section, name);
        if (!place.line) {
            return std::nullopt;
        }
        const std::string_view line = lines_[*place.line];
        // A place with a line always has a '=' in it, since locate matches names only in front of
        // one.
        return parse_value(line.substr(line.find('=') + 1));
    }

    void set(std::u16string_view section, std::u16string_view name, const registry_value_t& value) {
        std::string line = escape(name) + '=' + value_text(value);
        const place_t place = locate(section, name);
        if (place.line) {
            lines_[*place.line] = std::move(line);
        } else if (place.section_end) {
            // Goes right behind the section's last line that is not empty, so the blank lines
            // before the next heading stay below it.
            lines_.insert(lines_.begin() + *place.section_end, std::move(line));
        } else {
            lines_.push_back('[' + escape(section) + ']');
            lines_.push_back(std::move(line));
        }
    }

    void erase(std::u16string_view section, std::u16string_view name) {
        // Removes every line with this name. If only the first went, a duplicate further down
        // would become the value. The heading stays, even over an empty section.
        while (const auto line = locate(section, name).line) {
            lines_.erase(lines_.begin() + *line);
        }
    }

    [[nodiscard]] std::string text() const {
        std::string text;
        for (const std::string& line : lines_) {
            text.append(line).push_back('\n');
        }
        return text;
    }

private:
    struct place_t {
        std::optional<std::size_t> line;
        std::optional<std::size_t> section_end;
    };

    [[nodiscard]] place_t locate(std::u16string_view section, std::u16string_view name) const {
        // The lines before the first heading are the nameless section.
        bool in_section = section.empty();
        // The nameless section exists even in an empty document, so its first value goes in at the
        // top and needs no heading.
        place_t place{.section_end = in_section ? std::optional<std::size_t>(0) : std::nullopt};
        for (std::size_t i = 0; i < lines_.size() && !place.line; ++i) {
            const std::string_view line = lines_[i];
            if (line.starts_with('[') && line.ends_with(']')) {
                // A line that starts with '[' and ends with ']' has at least two characters, so
                // the subtraction cannot wrap. A heading may occur twice, and both parts then
                // count as one section.
                in_section = equal_ignoring_case(unescape(line.substr(1, line.size() - 2)), section);
            }
            if (!in_section || line.empty()) {
                continue;
            }
            // In "[a]", "x=dword:1", "", "[b]", looking for y in section a leaves this at 2, the
            // index of the blank line. The search stops at a match, so section_end is the true end
            // only when no line was found.
            place.section_end = i + 1;
            const std::size_t equals = line.find('=');
            if (equals != line.npos && equal_ignoring_case(unescape(line.substr(0, equals)), name)) {
                place.line = i;
            }
        }
        return place;
    }

    std::vector<std::string> lines_;
};

/// A missing file is an empty document. One that is there but cannot be read is none, and must not be replaced.
std::optional<document_t> load(std::u16string_view path) {
    file_status_t status;
    if (const std::optional<bytes_t> bytes = read_file(path, 0, &status)) {
        return document_t(as_text(*bytes));
    }
    // Only these two errors mean that there is nothing to lose. For any other, change gives up
    // before it writes, so the settings that could not be read stay as they are.
    const bool missing = status.error == file_error_t::file_not_found || status.error == file_error_t::path_not_found;
    return missing ? std::optional(document_t({})) : std::nullopt;
}

} // namespace

std::optional<registry_value_t> registry_t::read(std::u16string_view section, std::u16string_view name) const {
    // Reading takes no lock: as writes are atomic, it meets either the old file or the new one.
    const std::optional<document_t> document = load(folder_ + file_name);
    return document ? document->get(section, name) : std::nullopt;
}

bool registry_t::write(std::u16string_view section, std::u16string_view name, const registry_value_t& value) {
    const registry_change_t change{std::u16string(section), std::u16string(name), value};
    // The local variable hides the method of the same name, hence the qualified call. The span
    // refers to that variable, which lives until the call returns.
    return registry_t::change(std::span(&change, 1));
}

bool registry_t::erase(std::u16string_view section, std::u16string_view name) {
    const registry_change_t change{std::u16string(section), std::u16string(name), std::nullopt};
    return registry_t::change(std::span(&change, 1));
}

bool registry_t::change(std::span<const registry_change_t> changes) {
    // Erasing from a folder that does not exist has nothing to do and counts as success. One
    // change that carries a value is enough to go on.
    if (changes.empty() ||
        (!folder_exists(folder_) &&
         std::ranges::none_of(changes, [](const registry_change_t& change) { return change.value.has_value(); }))) {
        return true;
    }
    // Where the file system has no locks the write goes ahead: it is still atomic.
    const file_lock_t lock(folder_ + lock_name, file_lock_t::wait_t::yes);
    // Loaded only after the lock is requested. Two programs that both read the old text first
    // would each write their own version, and the later one would undo the earlier.
    std::optional<document_t> document = load(folder_ + file_name);
    if (!document) {
        return false;
    }
    const std::string before = document->text();
    // Changes apply in order, so the last one for a name wins, and they all reach the disk in a
    // single write.
    for (const registry_change_t& change : changes) {
        if (change.value) {
            document->set(change.section, change.name, *change.value);
        } else {
            document->erase(change.section, change.name);
        }
    }
    const std::string after = document->text();
    // Both texts come from the document, so a byte order mark or '\r' in the file does not count
    // as a difference by itself. Setting a value to what it already was leaves the file untouched.
    return after == before || write_file_atomically(folder_ + file_name, as_bytes(after));
}

} // namespace os
