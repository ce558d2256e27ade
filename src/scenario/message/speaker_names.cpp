/*
 * Reads the table of speaker names on the first lookup and keeps it until it is unloaded. A lookup
 * parses the file into fixed-size records and searches them by name, and the first record stands
 * in for names that are not found. Parsing yields at least one record, so that fallback exists
 * even without a file.
 */
#include "scenario/message/speaker_names.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "platform/os/format.h"

#include <algorithm>

namespace scenario {
namespace {

constexpr std::size_t longest_written_name = 256;

/// Empty until it is loaded.
std::vector<speaker_name_t> table;

/// A field that is full has no NUL.
std::u16string read_field(os::byte_reader_t& in) {
    std::u16string text(speaker_name_t::field_length, u'\0');
    // All 32 units are read even after a NUL, so that the reader stands at the next field.
    std::ranges::generate(text, [&] { return static_cast<char16_t>(in.u16()); });
    return text.substr(0, text.find(u'\0'));
}

os::bytes_t load_file() {
    const std::u16string path = CreateFileName(FILE_KIND::data, u"mainName.dat");
    return ResolveFilePath(path) ? LoadFile(path).value_or(os::bytes_t()) : os::bytes_t();
}

} // namespace

std::u16string speaker_name_t::written(std::u16string_view speaker) const {
    return format.empty() ? std::u16string(speaker) : os::format(format, speaker).substr(0, longest_written_name);
}

std::vector<speaker_name_t> read_speaker_names(os::byte_view_t file) {
    std::vector<speaker_name_t> records;
    os::byte_reader_t in(file);
    // A partial record at the end is ignored: 300 bytes hold two records of 136, and 28 are left
    // over.
    for (std::size_t left = file.size() / speaker_name_t::stored_size; left > 0; --left) {
        // Braces evaluate from left to right, which keeps the reads in file order.
        records.push_back({read_field(in), read_field(in), in.i32()});
        in.skip(sizeof(std::int32_t));
    }
    if (records.empty()) {
        records.emplace_back();
    }
    return records;
}

const speaker_name_t& LookupSpeakerName(std::u16string_view name) {
    if (table.empty()) {
        table = read_speaker_names(load_file());
    }
    // The search passes over the first record, since a miss returns it anyway. The reference lasts
    // until the table is unloaded.
    const auto found = std::ranges::find(table.begin() + 1, table.end(), name, &speaker_name_t::name);
    return found != table.end() ? *found : table.front();
}

void unload_speaker_names() {
    table.clear();
}

} // namespace scenario
