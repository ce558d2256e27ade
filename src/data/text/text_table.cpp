/*
 * Loads btText on the first lookup into one map keyed by group and id, and answers all lookups
 * from it. text_reader_t walks the groups and their values and hands the finished map over. The
 * pointers, references and spans given out lead into that map or to a static empty string, which
 * is why a reset ends the life of the former. A file that cannot be loaded leaves the map empty,
 * and lookups then find nothing.
 */
#include "data/text/text_table.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log_stream.h"
#include "klib/kdl_reader.h"
#include "klib/load_once.h"
#include "platform/os/code_page.h"

#include <unordered_map>
#include <vector>

namespace velmora {
namespace {

// The list stays empty for an id with a single text. Otherwise it holds all entries, and its first
// repeats the text.
struct entry_t {
    bt_text_t text;
    std::vector<bt_text_t> list;
};

using entries_t = std::unordered_map<std::uint64_t, entry_t>;

std::uint64_t entry_key(std::int32_t group, std::int32_t id) {
    // The casts to 32 bits keep a negative id from spilling its sign into the group's half: group
    // 1 with id -1 gives 0x1ffffffff.
    return std::uint64_t{static_cast<std::uint32_t>(group)} << 32 | static_cast<std::uint32_t>(id);
}

class text_reader_t {
public:
    // Callable on a temporary only, because it moves the entries out of the reader.
    entries_t read() && {
        const std::optional<os::bytes_t> file = LoadFile(CreateFileName(FILE_KIND::data, u"btText"));
        if (!file) {
            log_warning("btText load error.");
            return {};
        }
        const kdl_value_t root = kdl_deserialize(*file);
        if (!root.is_object()) {
            log_warning("btText unknown root type.");
        }
        for (const auto& [key, group] : root.members()) {
            read_group(kdl_text_to_int(key), group);
        }
        return std::move(entries_);
    }

private:
    void read_group(std::int32_t number, const kdl_value_t& group) {
        if (!group.is_object()) {
            log_warning("btText unknown group type.");
        }
        for (const auto& [key, value] : group.members()) {
            const std::uint64_t place = entry_key(number, kdl_text_to_int(key));
            if (value.is_string()) {
                entries_[place].text = shared_text(value);
            } else if (!value.is_array()) {
                log_warning(u"btText unknown value type. " + os::from_utf8(key));
            } else if (!value.elements().empty()) {
                read_list(entries_[place], value.elements());
            }
        }
    }

    void read_list(entry_t& entry, std::span<const kdl_value_t> values) {
        entry.text = shared_text(values.front());
        // ["a", "b"] gives the text a and the list a, b, while ["a"] gives just the text.
        if (values.size() > 1) {
            for (const kdl_value_t& value : values) {
                // A null keeps its place as an empty text, so that the entries after it keep their
                // indexes.
                entry.list.push_back(value.is_null() ? bt_text_t() : shared_text(value));
            }
        }
    }

    bt_text_t shared_text(const kdl_value_t& value) {
        // Each distinct string is converted once; a repeat finds the u8string_t made before.
        const auto [known, added] = known_texts_.try_emplace(value.to_string());
        if (added) {
            known->second = os::to_u8string(known->first);
        }
        return bt_text_t(known->second);
    }

    entries_t entries_;
    std::unordered_map<std::string, u8string_t> known_texts_;
};

constinit load_once_t once;
constinit std::optional<entries_t> entries;

const entry_t* find_entry(std::int32_t group, std::int32_t id) {
    once.ensure([] {
        // The optional must hold a map before it is assigned through, and find_entry dereferences
        // it afterwards without a check.
        entries.emplace();
        *entries = text_reader_t().read();
    });
    const auto entry = entries->find(entry_key(group, id));
    return entry != entries->end() ? &entry->second : nullptr;
}

} // namespace

const std::u16string& bt_text_t::wide() const {
    // The form is cached in a mutable member, so this const method writes on its first call.
    return wide_ ? *wide_ : wide_.emplace(os::from_utf8(text_.view()));
}

const std::string& bt_text_t::ansi() const {
    // Made from the wide form, which is thereby cached as well.
    return ansi_ ? *ansi_ : ansi_.emplace(os::to_narrow(wide()));
}

const bt_text_t* bt_text_find(std::int32_t group, std::int32_t id) {
    const entry_t* entry = find_entry(group, id);
    return entry ? &entry->text : nullptr;
}

const bt_text_t* bt_text_find_indexed(std::int32_t group, std::int32_t id, std::size_t index) {
    // Index 0 cannot go through the list, which is empty for an id with a single text.
    if (index == 0) {
        return bt_text_find(group, id);
    }
    const std::span<const bt_text_t> list = bt_text_list(group, id);
    return index < list.size() ? &list[index] : nullptr;
}

std::span<const bt_text_t> bt_text_list(std::int32_t group, std::int32_t id) {
    const entry_t* entry = find_entry(group, id);
    // A missing id and an id with a single text both give an empty span.
    return entry ? std::span(entry->list) : std::span<const bt_text_t>();
}

const std::u16string& bt_text_wide(const bt_text_t* text) {
    // Static, so that the returned reference outlives the call.
    static const std::u16string none;
    return text ? text->wide() : none;
}

const std::string& bt_text_ansi(const bt_text_t* text) {
    static const std::string none;
    return text ? text->ansi() : none;
}

void reset_bt_text() {
    once.reset([] { entries.reset(); });
}

} // namespace velmora
