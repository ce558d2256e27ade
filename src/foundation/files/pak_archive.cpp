/*
 * Opens an archive, checks its directory and unpacks single entries. PakArchive::open runs
 * load_directory, which reads the header, the descriptor and the compressed directory in turn,
 * each telling where the next lies, and hands the inflated directory to parse_records. Later calls
 * of read rely on those checks and on data_start_, from which entry offsets count. The helpers
 * throw, and open and read turn the exception into a log line and an empty result.
 */
#include "foundation/files/pak_archive.h"
#include "foundation/files/file_lookup.h"

#include "foundation/files/zip.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::size_t max_name_length = 32767;
constexpr std::size_t read_chunk_size = 65536;

void require(bool condition, const char* complaint) {
    if (!condition) {
        throw std::runtime_error(complaint);
    }
}

void require_success(os::file_status_t status) {
    require(status.error != os::file_error_t::end_of_file, "The file is cut short.");
    if (!status) {
        throw std::runtime_error(os::format("The file cannot be read (%lu).", status.code()));
    }
}

// The condition is separate from the code because callers accept different codes: the directory
// must reach Z_STREAM_END at once, while an entry may pause between chunks.
void require_zlib(bool condition, int code) {
    if (!condition) {
        throw std::runtime_error(os::format("%s(%d)", ZlibCodeName(code), code));
    }
}

// The order of the reads is the record's layout: 52 bytes of fixed fields, after which the reader
// stands at the name.
PakEntry read_entry(os::byte_reader_t& reader) {
    PakEntry entry;
    entry.data_offset = reader.u64();
    entry.size = reader.u64();
    entry.packed_size = reader.u64();
    entry.attributes = reader.u32();
    reader.skip(2 * sizeof(std::uint64_t)); // the times of creation and last access
    entry.write_time.ticks = reader.u64();
    return entry;
}

std::string read_name(os::byte_reader_t& reader) {
    std::string name;
    while (const std::uint8_t byte = reader.u8()) {
        name += static_cast<char>(byte);
    }
    return name;
}

bool is_one_component(std::string_view name, bool utf8) {
    // In a double-byte code page, the second byte of a character may have the backslash's value.
    bool after_lead_byte = false;
    for (const char c : name) {
        if (c == '/' || (c == '\\' && !after_lead_byte)) {
            return false;
        }
        // A byte after a lead byte is never a lead byte itself, so the flag drops again. In code
        // page 932, 0x83 0x5C is one character and its 0x5C no separator.
        after_lead_byte = !after_lead_byte && !utf8 && os::is_lead_byte(c);
    }
    return !name.empty() && name.size() <= max_name_length && name != "." && name != "..";
}

bool fits_data_area(const PakEntry& entry, std::uint64_t data_size) {
    // Subtracting avoids a sum that could wrap. With 100 bytes of data, offset 90 and packed size
    // 2^64 - 50 would add up to 40 and pass; compared with the 10 bytes left, the size fails.
    return entry.data_offset <= data_size && entry.packed_size <= data_size - entry.data_offset &&
           can_inflate_to(entry.packed_size, entry.size);
}

} // namespace

std::optional<PakArchive> PakArchive::open(std::u16string_view path, std::string* why) {
    PakArchive archive;
    try {
        if (!archive.file_.open(path, os::open_mode_t::read)) {
            require_success(archive.file_.status());
        }
        archive.load_directory();
    } catch (const std::exception& error) {
        DebugPrintW(u"OpenPakFile: error. %S \"%s\"", error.what(), ShownPath(path));
        if (why) {
            *why = error.what();
        }
        return std::nullopt;
    }
    return archive;
}

os::bytes_t PakArchive::read_block(std::uint64_t offset, std::size_t size) const {
    os::bytes_t block(size);
    require_success(file_.read_at(offset, block));
    return block;
}

void PakArchive::load_directory() {
    const os::bytes_t header_bytes = read_block(0, header_size);
    os::byte_reader_t header(header_bytes);
    require(os::as_text(header.bytes(magic.size())) == magic, "The file is no archive.");
    const std::uint64_t descriptor_offset = header.u16();
    header.skip(2);
    utf8_names_ = header.u16() != 0;
    const std::uint16_t reserved = header.u16();
    require(reserved == 0 && descriptor_offset >= header_size, "The header is not understood.");

    const os::bytes_t descriptor_bytes = read_block(descriptor_offset, descriptor_size);
    os::byte_reader_t descriptor(descriptor_bytes);
    const std::uint64_t directory_offset = descriptor_offset + descriptor.u32();
    descriptor.skip(4);
    const std::uint32_t top_count = descriptor.u32();
    const std::uint32_t size = descriptor.u32();
    const std::uint32_t packed_size = descriptor.u32();

    // An unknown size counts as 0 and so fails the check below as a file cut short.
    const std::uint64_t file_size = file_.size().value_or(0);
    // Data follows the packed directory directly. A descriptor at 16 with a directory offset of 24
    // and 1000 packed bytes puts the directory at 40 and the data at 1040.
    data_start_ = directory_offset + packed_size;
    require(data_start_ <= file_size, "The file is cut short.");
    require(can_inflate_to(packed_size, size), "The directory has an impossible size.");

    os::bytes_t directory(size);
    if (packed_size != 0 || size != 0) {
        const int code = inflate_exactly(read_block(directory_offset, packed_size), directory);
        require_zlib(code == Z_STREAM_END, code);
    }
    parse_records(directory, top_count, file_size - data_start_);
}

void PakArchive::parse_records(os::byte_view_t directory, std::uint32_t top_count, std::uint64_t data_size) {
    os::byte_reader_t reader(directory);
    // A stack of how many entries are still to come at each depth. Two top entries, the first a
    // folder with one child, run {2}, {1,1}, {1,0}, {1}, {0}, and then empty. A count of 0 wraps
    // when decremented, but is popped at once.
    std::vector<std::uint32_t> left_by_depth{top_count};
    while (!left_by_depth.empty()) {
        if (left_by_depth.back()-- == 0) {
            left_by_depth.pop_back();
            continue;
        }
        // The braces matter: they evaluate from left to right, so the fixed fields are read before
        // the name.
        record_t record{read_entry(reader), left_by_depth.size() - 1, read_name(reader)};
        require(reader.ok(), "The directory is cut short.");
        require(is_one_component(record.name, utf8_names_), "An entry has a bad name.");
        if (record.entry.is_folder()) {
            require(left_by_depth.size() < max_depth, "The folders are nested too deeply.");
            left_by_depth.push_back(static_cast<std::uint32_t>(record.entry.size));
        } else {
            require(fits_data_area(record.entry, data_size), "An entry does not fit the file.");
        }
        records_.push_back(std::move(record));
    }
}

std::optional<os::bytes_t> PakArchive::read(const PakEntry& entry, std::size_t limit, std::u16string_view name) const {
    try {
        require(!entry.is_folder(), "The entry is a folder.");
        const std::uint64_t size = limit != 0 && limit < entry.size ? limit : entry.size;
        require(size <= std::numeric_limits<std::uint32_t>::max(), "The entry is too large.");
        os::bytes_t bytes(size);
        // An empty entry gives empty bytes without its stream being looked at.
        if (size != 0) {
            unpack(entry, bytes);
        }
        return bytes;
    } catch (const std::exception& error) {
        DebugPrintW(u"ReadPakEntry: error. %S \"%s\" in \"%s\"", error.what(), name, ShownPath(file_.path()));
        return std::nullopt;
    }
}

void PakArchive::unpack(const PakEntry& entry, std::span<std::uint8_t> output) const {
    // Taken now, because output shrinks as it is filled.
    const bool whole = output.size() == entry.size;
    const std::size_t chunk_size = std::min<std::uint64_t>(entry.packed_size, read_chunk_size);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(chunk_size);
    _CZip zip;
    zip.start_inflate();

    for (std::uint64_t done = 0;;) {
        // With 150000 packed bytes the chunks are 65536, 65536 and 18928.
        const std::span chunk(buffer.get(), std::min<std::uint64_t>(entry.packed_size - done, chunk_size));
        require_success(file_.read_at(data_start_ + entry.data_offset + done, chunk));
        done += chunk.size();

        os::byte_view_t input = chunk;
        const int code = zip.flush(done == entry.packed_size ? Z_FINISH : Z_NO_FLUSH, input, output);
        // A part is done once output is full. A whole entry must also reach the end of its stream,
        // which may lie in a later chunk than its last byte of output.
        if (output.empty() && (code == Z_STREAM_END || !whole)) {
            return;
        }
        require(code != Z_STREAM_END, "The entry is shorter than its size.");
        // Z_BUF_ERROR only says that zlib could not go on with what it had; the next two checks
        // tell whether room or input ran out.
        require_zlib(code == Z_OK || code == Z_BUF_ERROR, code);
        require(input.empty(), "The entry is longer than its size.");
        require(done < entry.packed_size, "The entry does not end.");
    }
}
