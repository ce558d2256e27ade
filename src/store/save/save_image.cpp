/*
 * Converts save images to bytes and back, and passes them through zipped files. An image is a
 * header of fixed fields followed by two sections, chunks and tail, each led by its length; a save
 * point is encoded separately to become the tail. The encoder writes one format, while the header
 * reader also takes the older one with a narrow title. Writer and reader must keep the same field
 * order, as no field carries a name.
 */
#include "store/save/save_image.h"

#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/files/zip.h"

namespace velmora::data {
namespace {

/// It has the title in a code page.
constexpr std::uint32_t narrow_title_format = 5;
constexpr std::uint32_t filled_mark = 1;
constexpr std::size_t product_field = 64;
// One more than the longest title, for the NUL. In the current format these are 64 units of 2
// bytes, so the header takes 16 + 64 + 128 + 32 + 32 = 272 bytes.
constexpr std::size_t title_field = save_header_t::max_title_length + 1;
constexpr std::size_t name_field = save_header_t::max_name_length + 1;

constexpr std::uint32_t tail_version = 1;
constexpr std::size_t choice_size = 8;

std::uint32_t size_of(const auto& container) {
    return static_cast<std::uint32_t>(container.size());
}

/// The last byte of a field is its NUL, whatever the file has there.
std::string read_text(os::byte_reader_t& reader, std::size_t field) {
    // A name field of 32 bytes yields at most 31, so names that were read pass names_fit().
    return reader.fixed_text(field).substr(0, field - 1);
}

std::optional<save_header_t> read_header(os::byte_reader_t& reader, os::code_page_t code_page) {
    const std::uint32_t size = reader.u32();
    const std::uint32_t format = reader.u32();
    save_header_t header;
    // Any mark other than 1 leaves the header blank, and so does a size of 0.
    header.filled = reader.u32() == filled_mark && size != 0;
    header.version = reader.u32();
    header.product_id = read_text(reader, product_field);
    const std::u16string title = format == narrow_title_format ? os::to_wide(read_text(reader, title_field), code_page)
                                                               : reader.fixed_wide_text(title_field);
    header.title = cut_title(title, save_header_t::max_title_length);
    header.script = read_text(reader, name_field);
    header.label = read_text(reader, name_field);
    const bool known = format == save_header_t::current_format || format == narrow_title_format;
    return known && reader.ok() ? std::optional(header) : std::nullopt;
}

os::bytes_t read_section(os::byte_reader_t& reader) {
    const os::byte_view_t section = reader.bytes(reader.u32());
    return {section.begin(), section.end()};
}

} // namespace

// Two choices make 12 + 2 * 8 = 28 bytes. Even a blank point makes 12, so its tail is not empty.
os::bytes_t encode_save_point(const save_point_t& point) {
    os::byte_writer_t writer;
    writer.u32(tail_version).i32(point.page).u32(size_of(point.choices));
    for (const save_point_t::choice_t& choice : point.choices) {
        writer.i32(choice.result).i32(choice.code);
    }
    return writer.take();
}

std::optional<save_point_t> decode_save_point(os::byte_view_t tail) {
    os::byte_reader_t reader(tail);
    reader.skip(sizeof tail_version);
    save_point_t point;
    point.page = reader.i32();
    const std::uint32_t count = reader.u32();
    // The count comes from the file, so it is checked before resize() allocates by it.
    if (!reader.ok() || !reader.expect(count, choice_size)) {
        return std::nullopt;
    }
    point.choices.resize(count);
    for (save_point_t::choice_t& choice : point.choices) {
        // Braces evaluate from left to right, so the result is read before the code, as written.
        choice = {reader.i32(), reader.i32()};
    }
    return point;
}

os::bytes_t encode_save_image(const save_image_t& image) {
    const save_header_t& header = image.header;
    os::byte_writer_t writer;
    writer.u32(0).u32(save_header_t::current_format).u32(header.filled ? filled_mark : 0).u32(header.version);
    writer.fixed_text(header.product_id, product_field);
    writer.fixed_wide_text(cut_title(header.title, save_header_t::max_title_length), title_field);
    writer.fixed_text(header.script, name_field).fixed_text(header.label, name_field);
    writer.u32(size_of(image.chunks)).bytes(image.chunks);
    writer.u32(size_of(image.tail)).bytes(image.tail);
    // Fills in the 0 written first, and so must come last: 100 bytes of chunks and 12 of tail give
    // 272 + 4 + 100 + 4 + 12 = 392.
    writer.patch(0, size_of(writer));
    return writer.take();
}

// Looks at the header alone: content cut short after it still gives a header here, but no image
// from decode_save_image().
std::optional<save_header_t> decode_save_header(os::byte_view_t content, os::code_page_t code_page) {
    os::byte_reader_t reader(content);
    return read_header(reader, code_page);
}

std::optional<save_image_t> decode_save_image(os::byte_view_t content, os::code_page_t code_page) {
    os::byte_reader_t reader(content);
    const std::optional<save_header_t> header = read_header(reader, code_page);
    if (!header) {
        return std::nullopt;
    }
    // The braces also fix the order of these two reads: chunks, then tail.
    save_image_t image{*header, read_section(reader), read_section(reader)};
    return reader.ok() ? std::optional(std::move(image)) : std::nullopt;
}

std::optional<os::bytes_t> load_zipped_file(std::u16string_view path) {
    const std::optional<os::bytes_t> packed = LoadFile(path);
    return packed ? ZipToByte(*packed) : std::nullopt;
}

std::optional<save_image_t> read_save_file(std::u16string_view path, os::code_page_t code_page) {
    const std::optional<os::bytes_t> content = load_zipped_file(path);
    return content ? decode_save_image(*content, code_page) : std::nullopt;
}

bool write_save_file(std::u16string_view path, const save_image_t& image) {
    return SaveZippedFile(path, encode_save_image(image), true);
}

std::u16string_view cut_title(std::u16string_view title, std::size_t max_length) {
    if (title.size() <= max_length) {
        return title;
    }
    // Tests the first unit to be dropped. If that is the second half of a surrogate pair, its
    // first half would end the text, so it goes too: a limit of 63 then gives 62 units. The result
    // is a view into the title passed in.
    const bool splits_pair = (title[max_length] & 0xfc00) == 0xdc00;
    return title.substr(0, splits_pair ? max_length - 1 : max_length);
}

} // namespace velmora::data
