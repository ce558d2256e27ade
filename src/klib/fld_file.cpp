/*
 * Loads a table file of the data folder and cuts it down to the bytes of its whole records. The
 * header check picks the layout by the magic and answers an empty view for whatever it rejects,
 * after logging the reason; fld_read copies what is left, while fld_fault only judges it.
 */
#include "klib/fld_file.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log_stream.h"

#include <algorithm>

namespace velmora {
namespace {

/// The reader stands after the fields that both versions have.
os::byte_view_t fld1_records(os::byte_reader_t& reader, std::u16string_view name, std::size_t record_size) {
    // Taken before the next reads move the reader on; used only for the log.
    const std::size_t file_size = reader.position() + reader.remaining();
    const std::uint32_t recorded_size = reader.u32();
    const std::int32_t recorded_count = reader.i32();
    if (!reader.ok()) {
        log_error(os::format(u"header size. read size:%d header size:%u %s", file_size, fld1_header_size, name));
        return {};
    }
    const auto count = static_cast<std::int64_t>(reader.remaining() / record_size);
    // A differing record size does not matter in a table that has no records.
    const bool wrong_size = recorded_size != record_size && count != 0;
    if (wrong_size) {
        log_error(os::format(u"element size. request size:%u recorded size:%u %s", record_size, recorded_size, name));
    }
    if (recorded_count != count) {
        log_warning(os::format(u"element count. read count:%d recorded count:%d %s", count, recorded_count, name));
    }
    // The smaller count wins: with 3 records present, a recorded 5 gives 3, a recorded 2 gives 2
    // and a negative count gives 0.
    const std::int64_t usable = wrong_size ? 0 : std::clamp<std::int64_t>(recorded_count, 0, count);
    return reader.bytes(static_cast<std::size_t>(usable) * record_size);
}

} // namespace

// The answer points into the file's bytes, so these must outlive it. The record size must not be
// 0, as it is a divisor.
os::byte_view_t fld_check_header(os::byte_view_t file, std::u16string_view name, std::size_t record_size) {
    os::byte_reader_t reader(file);
    const std::string_view magic = os::as_text(reader.bytes(fld0_magic.size()));
    const std::uint32_t recorded_size = reader.u32();
    if (!reader.ok()) {
        log_error(os::format(u"unknown file format. %s", name));
    } else if (recorded_size != file.size()) {
        log_error(os::format(u"file size. read size:%d wrote size:%u %s", file.size(), recorded_size, name));
    } else if (magic == fld0_magic) {
        // This version has no count to compare; a partial record at the end is cut off, so 50
        // bytes of 20-byte records give 40.
        return reader.bytes(reader.remaining() / record_size * record_size);
    } else if (magic == fld1_magic) {
        return fld1_records(reader, name, record_size);
    } else {
        log_error(os::format(u"unknown file version. %s", name));
    }
    return {};
}

fld_fault_t fld_fault(std::u16string_view name, std::size_t record_size) {
    const std::u16string path = CreateFileName(FILE_KIND::data, name);
    if (!ResolveFilePath(path)) {
        return fld_fault_t::missing;
    }
    const std::optional<os::bytes_t> file = LoadFile(path);
    // A table with a valid header but no records counts as damaged too.
    return file && !fld_check_header(*file, name, record_size).empty() ? fld_fault_t::none : fld_fault_t::damaged;
}

os::bytes_t fld_read(std::u16string_view name, std::size_t record_size) {
    const std::optional<os::bytes_t> file = LoadFile(CreateFileName(FILE_KIND::data, name));
    if (!file || file->empty()) {
        return {};
    }
    const os::byte_view_t records = fld_check_header(*file, name, record_size);
    // Copied, because the view points into the file buffer that dies on return.
    return {records.begin(), records.end()};
}

} // namespace velmora
