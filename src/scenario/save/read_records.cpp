/*
 * Remembers which pages were read and which choices were taken, in two files that share one
 * template for loading, lookup and writing. A mark finds its script's record, which loads the file
 * if need be, grows the list to the index and sets the entry. New pages only raise a flag and wait
 * for SaveReadText(), while a new choice is written at once. The outcome of the last page mark is
 * kept apart from the bits, because the bit is already set by the time anyone asks whether the
 * page was new.
 */
#include "scenario/save/read_records.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/system/log.h"
#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"
#include "scenario/state/flags.h"
#include "settings/settings.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace scenario {
namespace {

// These numbers select the files in the save folder, so changing one leaves the player's existing
// record behind.
constexpr std::int32_t read_text_file = 900;
constexpr std::int32_t choice_file = 901;

// Far more than any script has. A larger number is a mistake, and would swell the file for good.
constexpr std::int32_t page_id_limit = 1 << 24;
// A page costs one bit, so the limit above holds a script to 2 MiB. A selection costs a list of
// its own, and even an empty one takes the four bytes of its count in the file.
constexpr std::int32_t selection_limit = 1 << 20;

/// One bit for each page.
using page_bits_t = std::vector<std::uint8_t>;
/// The values taken, for each selection.
using taken_choices_t = std::vector<std::vector<std::int32_t>>;

template <class Content>
struct script_record_t {
    std::u16string name;
    Content content;
};

// Both files are lists within lists: each is a 32-bit count, and then its items.

template <os::scalar_field Number>
void read_value(os::byte_reader_t& reader, Number& number) {
    number = reader.read<Number>();
}

// Declared ahead because the two overloads need each other: a list reads records, and a record
// reads its content, which is a list.
template <class Item>
void read_value(os::byte_reader_t& reader, std::vector<Item>& items);

template <class Content>
void read_value(os::byte_reader_t& reader, script_record_t<Content>& record) {
    // The name is stored without a length and ends at its NUL.
    while (const char16_t character = reader.u16()) {
        record.name += character;
    }
    read_value(reader, record.content);
}

template <class Item>
void read_value(os::byte_reader_t& reader, std::vector<Item>& items) {
    // The count comes from the file, so nothing is reserved for it. Items are added one by one,
    // and the loop ends as soon as the reader fails, however large the count is.
    for (std::uint32_t count = reader.u32(); count > 0 && reader.ok(); --count) {
        read_value(reader, items.emplace_back());
    }
}

template <os::scalar_field Number>
void write_value(os::byte_writer_t& writer, Number number) {
    writer.write(number);
}

template <class Item>
void write_value(os::byte_writer_t& writer, const std::vector<Item>& items);

template <class Content>
void write_value(os::byte_writer_t& writer, const script_record_t<Content>& record) {
    // The NUL is what the reading side stops at. The order of name and content must stay the same
    // in both.
    write_value(writer.wide_text(record.name).u16(0), record.content);
}

template <class Item>
void write_value(os::byte_writer_t& writer, const std::vector<Item>& items) {
    writer.u32(static_cast<std::uint32_t>(items.size()));
    for (const Item& item : items) {
        write_value(writer, item);
    }
}

/// A file that is kept for whoever wants to look into it, under a name that no other has.
std::u16string aside_path(std::u16string_view path) {
    const std::u16string stem = os::with_extension(path, u"");
    std::u16string aside = stem + u"-damaged.dat";
    // The first free name is taken: "-damaged", then "-damaged-2", "-damaged-3" and so on, so that
    // an earlier damaged file is not overwritten.
    for (int number = 2; os::file_exists(aside); ++number) {
        aside = os::format(u"%s-damaged-%d.dat", stem, number);
    }
    return aside;
}

// One file and its contents in memory. Nothing is read until a script's record is asked for, and
// while loading fails, each request tries again.
template <class Content, std::int32_t file_number>
class record_file_t {
public:
    /// What it records, for the log: "the pages you have read".
    explicit record_file_t(std::u16string_view what) : what_(what) {}

    /// A script's record, which is made if need be. Null while the file is damaged.
    Content* of_script(std::u16string_view script_path) {
        if (!loaded_ && !load()) {
            return nullptr;
        }
        std::u16string_view name = os::file_name(script_path);
        name.remove_suffix(os::extension_of(name).size());
        const auto found = std::ranges::find_if(
            records_, [name](const auto& record) { return os::equal_ignoring_case(record.name, name); });
        // The pointer goes into records_, so a later call that adds a script can invalidate it.
        // Use it before asking for another.
        return &(found != records_.end() ? *found : records_.emplace_back(std::u16string(name))).content;
    }

    void save() const {
        os::byte_writer_t writer;
        write_value(writer, records_);
        // A failure is logged, and the next new mark writes the whole record again.
        static_cast<void>(SaveFile(path(), writer.view(), false));
    }

private:
    static std::u16string path() { return CreateWriteFileName(WRITE_KIND::save, file_number); }

    // A missing file counts as an empty record. One that exists but cannot be read gives false and
    // leaves loaded_ unset, so that an empty record never replaces it.
    bool load() {
        std::vector<script_record_t<Content>> records;
        if (ResolveFilePath(path())) {
            const std::optional<os::bytes_t> bytes = LoadFile(path());
            if (!bytes) {
                // The disk may be back at the next try, and the file whole.
                return false;
            }
            os::byte_reader_t reader(*bytes);
            read_value(reader, records);
            if (!reader.ok() && !put_aside()) {
                return false;
            }
            // What was read before the damage is dropped too, so the new record starts empty and
            // not with half a list.
            if (!reader.ok()) {
                records.clear();
            }
        }
        records_ = std::move(records);
        return loaded_ = true;
    }

    /// A damaged record is begun anew, and the old file kept. False when it cannot be moved.
    bool put_aside() {
        const std::u16string aside = aside_path(path());
        if (const os::file_status_t moved = os::replace_file(path(), aside, true); !moved) {
            // Loading is tried again at each mark, so the message is logged only the first time.
            if (!std::exchange(reported_, true)) {
                DebugPrintW(u"The record of %s (\"%s\") is damaged, and could not be moved aside (error %lu). Nothing "
                            u"is recorded until it is removed.",
                            what_, ShownPath(path()), moved.code());
            }
            return false;
        }
        DebugPrintW(u"The record of %s (\"%s\") was damaged. It is kept as \"%s\", and a new record begins.", what_,
                    ShownPath(path()), ShownPath(aside));
        return true;
    }

    std::u16string what_;
    std::vector<script_record_t<Content>> records_;
    bool loaded_ = false;
    bool reported_ = false;
};

// Until a page is marked, the state is none, and it counts as neither read nor unread.
enum class marked_page_t { none, unread, read };

struct state_t {
    record_file_t<page_bits_t, read_text_file> pages{u"the pages you have read"};
    record_file_t<taken_choices_t, choice_file> choices{u"the choices you have made"};
    marked_page_t marked_page = marked_page_t::none;
    bool pages_changed = false;
} state;

// A negative index is refused without a message, and one at or over the limit is logged as well.
bool accept_index(std::string_view what, std::int32_t index, std::int32_t limit) {
    if (index >= limit) {
        DebugPrint("%s: error. no(%d) is too large.", what, index);
    }
    return index >= 0 && index < limit;
}

// Makes the list long enough for the index but never shorter. New places are zero or empty, which
// means unread or not taken. The reference holds until the list grows again.
template <class Item>
Item& grown_to(std::vector<Item>& items, std::int32_t index) {
    const auto place = static_cast<std::size_t>(index);
    items.resize(std::max(items.size(), place + 1));
    return items[place];
}

} // namespace

bool MarkTextRead(std::u16string_view script_path, std::int32_t page_id) {
    // This comes first, so that a refused page or a damaged file does not leave the previous
    // page's answer standing.
    forget_marked_page();
    page_bits_t* const bits =
        accept_index("MarkTextRead", page_id, page_id_limit) ? state.pages.of_script(script_path) : nullptr;
    if (!bits) {
        return false;
    }
    // Page 19 is in byte 2, as bit 3, with the mask 8. The old bit must be looked at before it is
    // set.
    std::uint8_t& byte = grown_to(*bits, page_id / 8);
    const auto bit = static_cast<std::uint8_t>(1 << page_id % 8);
    state.marked_page = (byte & bit) != 0 ? marked_page_t::read : marked_page_t::unread;
    byte |= bit;
    if (page_is_unread()) {
        state.pages_changed = true;
        // Both flags are cleared: the request to skip and the skipping that is under way.
        if (has_flag(flag_t::skip_request) && !settings::message().skip_unseen) {
            store_flag(flag_t::skip_request, false);
            store_flag(flag_t::skip_active, false);
        }
    }
    return true;
}

bool page_is_unread() {
    return state.marked_page == marked_page_t::unread;
}

bool page_was_read() {
    return state.marked_page == marked_page_t::read;
}

void SaveReadText() {
    // The flag is cleared before writing, so a repeated call without new pages does not touch the
    // disk.
    if (std::exchange(state.pages_changed, false)) {
        state.pages.save();
    }
}

bool MarkChoiceTaken(std::u16string_view script_path, std::int32_t selection, std::int32_t value) {
    taken_choices_t* const choices =
        accept_index("MarkChoiceTaken", selection, selection_limit) ? state.choices.of_script(script_path) : nullptr;
    if (!choices) {
        return false;
    }
    // A value is stored once for each selection. Taking value 2 of selection 5 twice writes the
    // file only the first time, and selections 0 to 4 get empty lists if they were not there.
    if (std::vector<std::int32_t>& taken = grown_to(*choices, selection); std::ranges::count(taken, value) == 0) {
        taken.push_back(value);
        state.choices.save();
    }
    return true;
}

void forget_marked_page() {
    state.marked_page = marked_page_t::none;
}

void unload_read_records() {
    // Page marks that SaveReadText() has not yet written are lost here.
    state = {};
}

} // namespace scenario
