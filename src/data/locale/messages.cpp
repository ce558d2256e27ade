/*
 * Answers requests for interface texts from one decoded table, shared by all callers. Each lookup
 * goes through message_table_ensure, which has load_table parse the file on the first request
 * after the archives are ready. Nulls, missing entries and an unusable file all come out as an
 * empty optional, and for numbered messages message_text_or_builtin then turns to the built-in
 * table. Returned views of file texts point into the shared table, so they last until
 * reset_messages.
 */
#include "data/locale/messages.h"

#include "data/locale/builtin_messages.h"
#include "data/locale/json.h"
#include "data/locale/key_aliases.h"
#include "data/locale/made_once.h"
#include "foundation/files/archives.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/os/result.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using INTERNATIONAL::member_of;

constexpr std::u16string_view file_name = u"local.json";
constexpr const char* keyed_group_name = "keyboard";
/// In the order of message_group_t.
constexpr std::array group_names{"system", "saveload", "pad_dinput", "pad_xinput", "app"};
constexpr HRESULT out_of_bounds = os::make_result(0x8000000B);

/// Nothing where the file says null, which leaves the message to the built-in table.
using text_t = std::optional<std::u16string>;

/// The whole file, decoded. It is small, and once it is made it needs no lock.
struct message_table_t {
    // Indexed by message_group_t, then by message number. A null keeps its slot, so the numbers
    // after it do not shift.
    std::array<std::vector<text_t>, group_names.size()> groups;
    std::unordered_map<std::int32_t, text_t> keys;
};

constinit INTERNATIONAL::made_once_t<message_table_t> loaded_table;

/// Null when the file cannot be used.
picojson::value local_json_root() {
    const std::optional<os::bytes_t> bytes = LoadFile(CreateFileName(FILE_KIND::data, file_name));
    // Starts out as an error, so a file that did not load takes the same path below as one that
    // did not parse.
    INTERNATIONAL::or_error_t<picojson::value> parsed = std::string("Could not load file.");
    if (bytes) {
        parsed = INTERNATIONAL::parse_json(os::as_text(*bytes));
    }
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        DebugPrintUtf8("Error: %s: %S", file_name, *error);
        return {};
    }
    auto& root = std::get<picojson::value>(parsed);
    if (!root.is<picojson::object>()) {
        DebugPrintUtf8("Error: %s: Root was not a JSON object.", file_name);
        return {};
    }
    // root is a reference into parsed, so without the move the whole tree would be copied.
    return std::move(root);
}

text_t text_of(const picojson::value& value) {
    if (value.is<picojson::null>()) {
        return std::nullopt;
    }
    if (value.is<std::string>()) {
        return os::from_utf8(value.get<std::string>());
    }
    // picojson reports integers as double too, so they are kept out here: 12 goes on to
    // serialize() and stays "12", while 0.12345678 is cut to six digits, "0.123457".
    if (value.is<double>() && !value.is<std::int64_t>()) {
        return os::format(u"%g", value.get<double>());
    }
    return os::from_utf8(value.serialize());
}

/// An array stands for its first element, which leaves room for a translator's notes after it.
text_t decode(const picojson::value& value, const char* group, const std::string& member) {
    if (!value.is<picojson::array>()) {
        return text_of(value);
    }
    const picojson::array& elements = value.get<picojson::array>();
    // An empty array gives an empty text, not a missing one, so message_text_or_builtin returns it
    // and does not turn to the built-in table.
    if (elements.empty()) {
        DebugPrintUtf8("Error: '%S': %s: %s: Decode error. (0x%08x)", file_name, group, member, out_of_bounds);
        return std::u16string();
    }
    return text_of(elements.front());
}

std::vector<text_t> read_numbered_group(const picojson::value& root, const char* name) {
    std::vector<text_t> texts;
    if (const picojson::value& group = member_of(root, name); group.is<picojson::array>()) {
        for (const picojson::value& value : group.get<picojson::array>()) {
            texts.push_back(decode(value, name, std::to_string(texts.size())));
        }
    }
    return texts;
}

std::string_view trimmed(std::string_view name) {
    constexpr std::string_view blanks = " \t";
    // For a name of blanks alone, npos + 1 wraps to 0 and the result is empty. Past this line a
    // name that is not empty has a character to find, so the second search cannot fail.
    name = name.substr(0, name.find_last_not_of(blanks) + 1);
    return name.empty() ? name : name.substr(name.find_first_not_of(blanks));
}

std::unordered_map<std::int32_t, text_t> read_keyed_group(const picojson::value& group) {
    std::unordered_map<std::int32_t, text_t> texts;
    if (!group.is<picojson::object>()) {
        return texts;
    }
    // Remembers which name claimed each id, since several spellings can parse to the same one. A
    // picojson object iterates in name order, so the first by name wins, not the first in the
    // file. The views point into the names held by group, which outlives this map.
    std::map<std::int32_t, std::string_view> spellings;
    for (const auto& [name, value] : group.get<picojson::object>()) {
        if (trimmed(name).empty()) {
            continue;
        }
        const std::optional<std::int32_t> id = parse_key_id(trimmed(name));
        if (!id) {
            DebugPrintUtf8("Error: '%S': %s: %s: Unknown key.", file_name, keyed_group_name, name);
        } else if (const auto [earlier, is_new] = spellings.emplace(*id, name); !is_new) {
            DebugPrintUtf8("Error: '%S': %s: %s: Key is duplicated. (before:%s)", file_name, keyed_group_name, name,
                           earlier->second);
        } else {
            // A null value is stored as well, so it claims its id, and a later spelling of that
            // key is still a duplicate.
            texts.emplace(*id, decode(value, keyed_group_name, name));
        }
    }
    return texts;
}

message_table_t load_table() {
    const picojson::value root = local_json_root();
    message_table_t table;
    for (std::size_t i = 0; i < group_names.size(); ++i) {
        table.groups[i] = read_numbered_group(root, group_names[i]);
    }
    table.keys = read_keyed_group(member_of(root, keyed_group_name));
    return table;
}

/// Null while the file would have to wait for the archives.
const message_table_t* message_table_ensure() {
    // Once the table exists, PakReady is not asked again. While the archives are not ready nothing
    // is stored, so a later request tries again. A file that cannot be used still makes a table,
    // an empty one, so its error is not logged on each request.
    if (const message_table_t* table = loaded_table.if_made()) {
        return table;
    }
    return PakReady() ? &loaded_table.get(load_table) : nullptr;
}

std::optional<std::u16string_view> message_text(message_group_t group, std::int32_t number) {
    const message_table_t* table = message_table_ensure();
    if (table == nullptr) {
        return std::nullopt;
    }
    const std::vector<text_t>& texts = table->groups.at(static_cast<std::size_t>(group));
    // A negative number becomes a huge index, so the one bounds check below also turns away -1.
    const auto index = static_cast<std::size_t>(number);
    if (index >= texts.size() || !texts[index]) {
        return std::nullopt;
    }
    return *texts[index];
}

} // namespace

std::optional<std::u16string_view> message_text_or_builtin(message_group_t group, std::int32_t number) {
    // One number may give the built-in text before the archives are ready and the file's text
    // afterwards, so a result kept from an early call can differ from a later one.
    const std::optional<std::u16string_view> text = message_text(group, number);
    return text ? text : builtin_message_text(group, number);
}

std::u16string_view message_text_or_empty(message_group_t group, std::int32_t number) {
    return message_text_or_builtin(group, number).value_or(u"");
}

// There is no built-in fallback here: a null, an unlisted key and a table not yet made all give
// nothing, and the caller has to supply a name.
std::optional<std::u16string_view> keyed_message_text(std::int32_t key) {
    if (const message_table_t* table = message_table_ensure()) {
        if (const auto found = table->keys.find(key); found != table->keys.end() && found->second) {
            return *found->second;
        }
    }
    return std::nullopt;
}

void reset_messages() {
    loaded_table.reset();
}
