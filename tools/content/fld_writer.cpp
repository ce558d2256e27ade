/*
 * Puts the header of a table file in front of records that are already bytes, and holds the length
 * check that the field writer uses for texts.
 */
#include "content/fld_writer.h"

#include "klib/fld_file.h"

#include <cstdint>
#include <stdexcept>

namespace content {

void fld_field_writer_t::check_text_fits(std::size_t length, std::size_t capacity) {
    // One character stays free for the terminating zero, so a capacity of 16 takes at most 15.
    if (length >= capacity) {
        throw std::length_error("a text of " + std::to_string(length) + " characters does not fit a table field for " +
                                std::to_string(capacity - 1));
    }
}

os::bytes_t wrap_fld(os::byte_view_t records, std::size_t record_size, fld_version_t version) {
    os::byte_writer_t out;
    if (version == fld_version_t::fld0) {
        out.text(velmora::fld0_magic).u32(static_cast<std::uint32_t>(velmora::fld0_header_size + records.size()));
    } else {
        // The stored size includes the header. The count follows from the sizes, 120 bytes of 40
        // each being 3 records, so record_size must not be 0 here; the other version does not use
        // it.
        out.text(velmora::fld1_magic).u32(static_cast<std::uint32_t>(velmora::fld1_header_size + records.size()));
        out.u32(static_cast<std::uint32_t>(record_size)).u32(static_cast<std::uint32_t>(records.size() / record_size));
    }
    return out.bytes(records).take();
}

} // namespace content
