/*
 * Writes the front end's data files as plain runs of records, with no header and no count in
 * front. Each function appends the fields of one record after the other to a byte writer and hands
 * over its bytes, so the order of the calls is the file's layout, and an empty list gives an empty
 * file. Texts go through shared helpers that throw when one is too long, since a longer field
 * would shift everything after it.
 */
#include "content/front_end_writer.h"

#include <stdexcept>

namespace content {
namespace {

using namespace frontend;

// The size includes a terminating zero: a field of 32 bytes takes a text of at most 31.
void put_text(os::byte_writer_t& writer, std::string_view text, std::size_t size) {
    if (text.size() >= size) {
        throw std::runtime_error("\"" + std::string(text) + "\" is longer than " + std::to_string(size - 1) + " bytes");
    }
    writer.fixed_text(text, size);
}

// The limit counts UTF-8 bytes, not letters, so a letter that takes three bytes uses up three of
// them.
void put_name(os::byte_writer_t& writer, std::u16string_view name) {
    put_text(writer, os::to_utf8(name), title_name_size);
}

// Unlike put_text, this lets a text fill its field to the last letter, with no zero behind it. The
// length counts UTF-16 units, so a character outside the basic plane takes two.
void put_wide_text(os::byte_writer_t& writer, std::u16string_view text, std::size_t length) {
    if (text.size() > length) {
        throw std::runtime_error("\"" + os::to_utf8(text) + "\" is longer than " + std::to_string(length) + " letters");
    }
    writer.fixed_wide_text(text, length);
}

} // namespace

os::bytes_t write_title_items(const std::vector<title_item_t>& items) {
    os::byte_writer_t writer;
    for (const title_item_t& item : items) {
        writer.i32(item.id).i32(item.value).u32(item.flags).i32(item.entry);
        writer.i32(item.area.left).i32(item.area.top).i32(item.area.right).i32(item.area.bottom);
        writer.i32(item.balloon).u32(item.text_color).i32(item.text_size);
        put_name(writer, item.picture);
        put_name(writer, item.hover_picture);
        put_name(writer, item.locked_picture);
        // The label is a byte string already, so it skips the conversion that the picture names
        // need but has the same limit.
        put_text(writer, item.label, title_name_size);
        put_wide_text(writer, item.text, title_item_t::text_length);
        writer.i32(item.page);
    }
    return writer.take();
}

os::bytes_t write_title_contents(const std::vector<title_content_t>& contents) {
    os::byte_writer_t writer;
    for (const title_content_t& content : contents) {
        writer.i32(content.id).i32(content.value).i32(content.entry).i32(content.balloon);
        put_name(writer, content.picture);
    }
    return writer.take();
}

os::bytes_t write_gallery_names(const std::vector<std::u16string>& entries, os::code_page_t code_page) {
    os::byte_writer_t writer;
    for (const std::u16string& entry : entries) {
        // The entry is converted first, because the limit applies to its bytes in the target code
        // page.
        put_text(writer, os::to_narrow(entry, code_page), gallery_record_size);
    }
    return writer.take();
}

os::bytes_t write_title_balloons(const std::vector<std::u16string>& texts) {
    os::byte_writer_t writer;
    for (const std::u16string& text : texts) {
        // The record size is in bytes and the limit in letters: 256 bytes would hold 128.
        put_wide_text(writer, text, balloon_record_size / sizeof(char16_t));
    }
    return writer.take();
}

os::bytes_t write_title_pages(const std::vector<std::int32_t>& maxima) {
    os::byte_writer_t writer;
    // Only a value's place in the list tells which mode it belongs to, so none can be left out.
    for (const std::int32_t maximum : maxima) {
        writer.i32(maximum);
    }
    return writer.take();
}

os::bytes_t write_scramble_code(std::uint32_t code) {
    return os::byte_writer_t().u32(code).take();
}

os::bytes_t write_staff_roll(const std::vector<staff_line_t>& lines) {
    os::byte_writer_t writer;
    for (const staff_line_t& line : lines) {
        writer.write(line.kind).i32(line.height).i32(line.gap);
        put_wide_text(writer, line.text, staff_line_t::text_length);
    }
    return writer.take();
}

} // namespace content
