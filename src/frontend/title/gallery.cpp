/*
 * Keeps a list of gallery entries, a byte of marks for each, and a scrambled file that stores the
 * marks by name. LoadScrambleCode and LoadName have to succeed before LoadFlag, which sizes the
 * marks to the entries and settles the path that later saves use. Lookups by name go through
 * places_of, which turns a name into pairs of entry and bit. An empty path switches saving off,
 * while marks can still change in memory.
 */
#include "frontend/title/gallery.h"

#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/system/log.h"
#include "frontend/title/records.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"
#include "store/save/slots.h"

#include <algorithm>
#include <ranges>

namespace frontend {
namespace {

constexpr std::string_view flag_magic = "TF";
constexpr std::size_t flag_header_size = 10;

// Drops empty pieces, so "a++b" gives two parts with the indices 0 and 1. In a decoded flag file
// this also removes the piece after the last terminator.
std::vector<std::u16string> split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> parts;
    for (const auto part : text | std::views::split(separator)) {
        if (!part.empty()) {
            parts.emplace_back(part.begin(), part.end());
        }
    }
    return parts;
}

// A part that starts with an asterisk keeps its bit position, but is not looked up, stored by name
// or needed for completion.
bool has_flag(std::u16string_view part) {
    return !part.empty() && !part.starts_with(u'*');
}

// 32-bit FNV-1a; the product is meant to wrap.
std::uint32_t hash_of(os::byte_view_t bytes) {
    std::uint32_t hash = 2166136261;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 16777619;
    }
    return hash;
}

/// Its own inverse.
os::bytes_t scrambled(os::byte_view_t bytes, std::uint32_t code) {
    os::bytes_t result(bytes.begin(), bytes.end());
    for (std::uint8_t& byte : result) {
        // The stream of key bytes depends on the code alone and not on the data, so a second pass
        // with the same code cancels the first.
        code = code * 1664525 + 1013904223;
        byte ^= static_cast<std::uint8_t>(code >> 24);
    }
    return result;
}

os::bytes_t encode_names(const std::vector<std::u16string>& names, std::uint32_t code) {
    os::byte_writer_t body;
    for (const std::u16string& name : names) {
        body.text(os::to_utf8(name)).u8(0);
    }
    os::byte_writer_t file;
    // Size and hash describe the body before it is scrambled. decode_names therefore has to
    // unscramble first and compare afterwards, and a wrong code shows up as a wrong hash.
    file.text(flag_magic).u32(static_cast<std::uint32_t>(body.size())).u32(hash_of(body.view()));
    return file.bytes(scrambled(body.view(), code)).take();
}

std::optional<std::vector<std::u16string>> decode_names(os::byte_view_t file, std::uint32_t code) {
    os::byte_reader_t reader(file);
    const std::string magic = reader.fixed_text(flag_magic.size());
    const std::uint32_t size = reader.u32();
    const std::uint32_t hash = reader.u32();
    const os::bytes_t body = scrambled(reader.bytes(size), code);
    if (!reader.ok() || magic != flag_magic || hash != hash_of(body)) {
        return std::nullopt;
    }
    return split(os::from_utf8(os::as_text(body)), u'\0');
}

/// Writing the flags there would destroy a save, or the record of what has been read.
bool belongs_to_the_game(std::int32_t slot) {
    using namespace velmora::data;
    constexpr std::int32_t read_records[] = {900, 901};
    return slot_file_number(slot) <= slot_file_number(work_slot) || slot == interrupt_backup_number(interrupt_slot) ||
           slot == global_data_slot || std::ranges::count(read_records, slot) != 0;
}

} // namespace

bool gallery_t::LoadScrambleCode(std::u16string_view path) {
    // A file that cannot be loaded becomes an empty one, so one size check covers both cases. The
    // earlier code stays in place on failure.
    const os::bytes_t file = LoadFile(path).value_or(os::bytes_t());
    if (file.size() < sizeof(std::uint32_t)) {
        DebugPrint("Title: LoadScranbleCode error.");
        return false;
    }
    code_ = os::byte_reader_t(file).u32();
    return true;
}

bool gallery_t::LoadName(std::u16string_view path) {
    const os::bytes_t file = LoadFile(path).value_or(os::bytes_t());
    if (file.size() < gallery_record_size) {
        DebugPrint("Title: LoadName error.");
        return false;
    }
    // The old list goes only once the new file has at least one whole record. The marks are not
    // resized here, which is why other methods stop at the shorter of the two lists until LoadFlag
    // runs.
    entries_.clear();
    for (os::byte_reader_t reader(file); reader.remaining() >= gallery_record_size;) {
        // The last byte of a record is left out, so an entry has at most 63 bytes of text.
        const std::u16string text =
            os::to_wide(reader.fixed_text(gallery_record_size).substr(0, gallery_record_size - 1));
        entries_.push_back({text, split(text, u'+')});
    }
    return true;
}

bool gallery_t::LoadFlag(std::int32_t slot) {
    const bool ready = !entries_.empty() && code_ && !belongs_to_the_game(slot);
    // When something is missing or the slot is refused, the marks become empty and so does the
    // path: flags() then has nothing to give, and SaveTitleFlag writes nothing.
    flags_.assign(ready ? entries_.size() : 0, 0);
    flag_path_ = ready ? velmora::data::slot_path(slot) : u"";
    unlisted_.clear();
    if (!ready || !read_flag_file()) {
        DebugPrint("Title: LoadFlag error.");
        return false;
    }
    return true;
}

bool gallery_t::read_flag_file() {
    // No file yet is a success without marks. The path stays set, so the first save creates the
    // file.
    if (!ResolveFilePath(flag_path_)) {
        return true;
    }
    const std::optional<os::bytes_t> file = LoadFile(flag_path_);
    if (!file) {
        flag_path_.clear(); // What it holds may be there again next time.
    }
    if (!file || file->size() < flag_header_size) {
        return true;
    }
    const auto names = decode_names(*file, *code_);
    if (!names) {
        // The next save would replace a file that cannot be decoded, so its bytes are put aside
        // first. If that fails too, clearing the path keeps the original from being overwritten.
        if (!SaveFile(os::with_extension(flag_path_, u".bak"), *file, true)) {
            flag_path_.clear();
        }
        return false;
    }
    for (const std::u16string& name : *names) {
        const std::vector<place_t> places = places_of(name, "LoadFlag");
        for (const place_t place : places) {
            // A name that occurs in several entries marks each of them.
            flags_[place.entry] |= place.bit;
        }
        if (places.empty()) {
            unlisted_.push_back(name);
        }
    }
    return true;
}

void gallery_t::SaveTitleFlag() {
    // The path is set only when there is a code, so *code_ below needs no check of its own.
    if (flag_path_.empty()) {
        return;
    }
    std::vector<std::u16string> names = unlisted_;
    for (std::size_t entry = 0; entry < std::min(entries_.size(), flags_.size()); ++entry) {
        // The bits move on for skipped parts as well, to stay in step with the parts. With the
        // parts A, *B and C and the flags 5, A and C are written. Storing names instead of
        // positions lets entries be reordered without losing marks.
        for (unsigned bits = flags_[entry]; const std::u16string& part : entries_[entry].parts) {
            if ((bits & 1) != 0 && has_flag(part)) {
                names.push_back(part);
            }
            bits >>= 1;
        }
    }
    // A failure is logged, and the marks stay in memory for the next try.
    static_cast<void>(SaveFile(flag_path_, encode_names(names, *code_), true));
}

const std::vector<std::u16string>* gallery_t::parts(std::int32_t entry) const {
    // A negative entry turns into a huge index, so one comparison refuses both ends.
    const auto index = static_cast<std::size_t>(entry);
    return index < entries_.size() ? &entries_[index].parts : nullptr;
}

std::optional<std::uint8_t> gallery_t::flags(std::int32_t entry) const {
    const auto index = static_cast<std::size_t>(entry);
    return index < flags_.size() ? std::optional(flags_[index]) : std::nullopt;
}

void gallery_t::set_flags(std::int32_t entry, std::uint8_t bits) {
    if (flags(entry)) {
        flags_[static_cast<std::size_t>(entry)] = bits;
        SaveTitleFlag();
    }
}

// Gives at most one place for an entry, that of the first matching part; the third part has the
// bit 4. An entry with more than eight parts can match only in its first eight, and is logged when
// it does not.
std::vector<gallery_t::place_t> gallery_t::places_of(std::u16string_view name, std::string_view operation) const {
    std::vector<place_t> places;
    for (std::size_t entry = 0; has_flag(name) && entry < std::min(entries_.size(), flags_.size()); ++entry) {
        const auto& [text, parts] = entries_[entry];
        const auto found =
            std::ranges::find_if(parts, [&](const auto& part) { return os::equal_ignoring_case(part, name); });
        // Without a match the index equals parts.size(), which the comparison refuses as well.
        if (const auto index = static_cast<std::size_t>(found - parts.begin());
            index < std::min(parts.size(), most_parts)) {
            places.push_back({entry, static_cast<std::uint8_t>(1 << index)});
        } else if (parts.size() > most_parts) {
            DebugPrintUtf8("Title: %s error: item(\"%s\") fname(\"%s\")", operation, text, name);
        }
    }
    return places;
}

bool gallery_t::FindFlag(std::u16string_view name) const {
    const std::vector<place_t> places = places_of(name, "FindFlag");
    // Looks at the first entry with this name only; SetMeFlag marks them all.
    return !places.empty() && (flags_[places.front().entry] & places.front().bit) != 0;
}

void gallery_t::SetMeFlag(std::u16string_view name) {
    bool news = false;
    for (const place_t place : places_of(name, "SetMeFlag")) {
        // The old bit has to be read before it is set. Collecting the news over all places leads
        // to a single save, or none when everything was marked already.
        news |= (flags_[place.entry] & place.bit) == 0;
        flags_[place.entry] |= place.bit;
    }
    if (news) {
        SaveTitleFlag();
    }
}

std::optional<std::uint8_t> gallery_t::all_bits(std::size_t entry, std::string_view operation) const {
    // The entry must be inside the list, as it is in both callers' loops; only the marks are
    // checked here.
    const auto& [text, parts] = entries_[entry];
    if (entry >= flags_.size()) {
        DebugPrint("Title: %s error: %d < %d", operation, flags_.size(), entry);
        return std::nullopt;
    }
    if (parts.size() > most_parts) {
        DebugPrintUtf8("Title: %s error: item(\"%s\") %d", operation, text, parts.size());
        return std::nullopt;
    }
    std::uint8_t bits = 0;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // For the parts A, *B and C this gives 5, so B is not needed for completion.
        bits |= static_cast<std::uint8_t>(has_flag(parts[index]) << index);
    }
    return bits;
}

bool gallery_t::SetFullCompFlag(bool save) {
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const auto bits = all_bits(entry, "SetFullCompFlag");
        if (!bits) {
            // Entries before this one keep their new marks in memory, but nothing is saved.
            return false;
        }
        flags_[entry] |= *bits;
    }
    if (save && !entries_.empty()) {
        SaveTitleFlag();
    }
    return !entries_.empty();
}

bool gallery_t::CheckFullCompFlag() const {
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const auto bits = all_bits(entry, "CheckFullCompFlag");
        if (!bits || (flags_[entry] & *bits) != *bits) {
            return false;
        }
    }
    // An empty list does not count as complete.
    return !entries_.empty();
}

} // namespace frontend
