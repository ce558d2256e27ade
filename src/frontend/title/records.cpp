/*
 * Turns the bytes of the title's data files into lists of records, one fixed size after another.
 * The loops stop when less than a whole record remains.
 */
#include "frontend/title/records.h"

#include "platform/os/code_page.h"

namespace frontend {
namespace {

std::u16string read_name(os::byte_reader_t& reader) {
    return os::from_utf8(reader.fixed_text(title_name_size));
}

} // namespace

std::vector<title_item_t> read_title_items(os::byte_view_t bytes) {
    std::vector<title_item_t> items;
    for (os::byte_reader_t reader(bytes); reader.remaining() >= title_item_t::stored_size;) {
        // Braces evaluate their initializers from left to right, so the order of the fields is the
        // order in the file. Eleven numbers, four names of 32 bytes, 38 wide characters and the
        // page make 44 + 128 + 76 + 4 = 252 bytes.
        items.push_back({
            .id = reader.i32(),
            .value = reader.i32(),
            .flags = reader.u32(),
            .entry = reader.i32(),
            .area = {reader.i32(), reader.i32(), reader.i32(), reader.i32()},
            .balloon = reader.i32(),
            .text_color = reader.u32(),
            .text_size = reader.i32(),
            .picture = read_name(reader),
            .hover_picture = read_name(reader),
            .locked_picture = read_name(reader),
            .label = reader.fixed_text(title_name_size),
            .text = reader.fixed_wide_text(title_item_t::text_length),
            .page = reader.i32(),
        });
    }
    return items;
}

std::vector<title_content_t> read_title_contents(os::byte_view_t bytes) {
    std::vector<title_content_t> contents;
    for (os::byte_reader_t reader(bytes); reader.remaining() >= title_content_t::stored_size;) {
        // Four numbers and a name: 16 + 32 = 48 bytes.
        contents.push_back({reader.i32(), reader.i32(), reader.i32(), reader.i32(), read_name(reader)});
    }
    return contents;
}

} // namespace frontend
