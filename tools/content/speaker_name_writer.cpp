/*
 * Turns the records, in their order and with no count before them, into entries of one fixed size:
 * two UTF-16 texts, then the indent and a constant -1.
 */
#include "content/speaker_name_writer.h"

#include "platform/os/code_page.h"

#include <stdexcept>

namespace content {
namespace {

constexpr std::int32_t unused_value = -1;

void write_field(os::byte_writer_t& out, std::u16string text) {
    if (text.size() > scenario::speaker_name_t::field_length) {
        throw std::runtime_error("too long for the table of speakers' names: " + os::to_utf8(text));
    }
    // A shorter text is filled up with zero units; one of exactly field_length units gets no
    // closing zero.
    text.resize(scenario::speaker_name_t::field_length);
    for (const char16_t unit : text) {
        out.u16(unit);
    }
}

} // namespace

os::bytes_t write_speaker_names(std::span<const scenario::speaker_name_t> records) {
    os::byte_writer_t out;
    for (const scenario::speaker_name_t& record : records) {
        write_field(out, record.name);
        write_field(out, record.format);
        out.i32(record.indent).i32(unused_value);
    }
    return out.take();
}

} // namespace content
