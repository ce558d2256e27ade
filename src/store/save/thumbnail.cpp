/*
 * Builds, reads and relabels BMP files that carry a 132-byte record between the palette and the
 * pixels. Writing encodes a plain BMP, splits it at the pixel offset that its header names, and
 * moves that offset past the record, so that the pixels are still found. Reading works out the
 * record's place from the header, and decodes the picture only once the record's magic, size,
 * version and CRC fit. Handing a thumbnail to another slot changes only the slot number and the
 * CRC.
 */
#include "store/save/thumbnail.h"

#include "device/d3d/texture.h"
#include "foundation/files/save_file.h"
#include "foundation/system/record_crc.h"
#include "platform/graphics/picture.h"
#include "store/save/save_image.h"
#include "store/save/slot_files.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::size_t pixel_offset_position = 10;
constexpr std::size_t info_header_position = 14;
constexpr std::size_t bit_count_position = 28;
constexpr std::uint16_t largest_palette_bits = 8;

constexpr std::string_view record_magic = "QVSS";
constexpr std::uint32_t record_size = 132;
constexpr std::uint32_t record_version = 3;
// Counted from the start of the record, after the magic, the size and the version at four bytes
// each.
constexpr std::size_t slot_position = 12;
constexpr std::size_t title_field = 54;
// Slot and flags end at byte 20, and 54 UTF-16 units take 108 more, which gives 128. The CRC's own
// four bytes make up the 132.
constexpr std::size_t crc_position = 128;
constexpr std::uint32_t small_flag = 1;

// Covers only what lies before the CRC field, so it gives the same value for a record still
// without its CRC and for a finished one with pixels behind it. The view must hold at least 128
// bytes.
std::uint32_t crc_of(os::byte_view_t record) {
    return crc32_of_record(record.first<crc_position>());
}

os::bytes_t encode_record(const thumbnail_record_t& record) {
    os::byte_writer_t writer;
    writer.text(record_magic).u32(record_size).u32(record_version).i32(record.slot).u32(record.small ? small_flag : 0);
    writer.fixed_wide_text(cut_title(record.title, thumbnail_record_t::max_title_length), title_field);
    return writer.u32(crc_of(writer.view())).take();
}

/// After the info header and the palette.
std::size_t record_position(os::byte_view_t file) {
    os::byte_reader_t reader(file);
    reader.seek(info_header_position);
    const std::size_t info_size = reader.u32();
    reader.seek(bit_count_position);
    const std::uint16_t bits = reader.u16();
    // A palette entry takes four bytes: with an info header of 40 bytes, 8 bits give 14 + 40 +
    // 1024 = 1078, while 24 or 32 bits have no palette and give 54.
    return info_header_position + info_size + (bits <= largest_palette_bits ? std::size_t{4} << bits : 0);
}

std::optional<thumbnail_record_t> decode_record(os::byte_view_t file) {
    os::byte_reader_t whole(file);
    whole.seek(record_position(file));
    const os::byte_view_t bytes = whole.bytes(record_size);

    os::byte_reader_t reader(bytes);
    if (reader.fixed_text(record_magic.size()) != record_magic || reader.u32() != record_size ||
        reader.u32() != record_version) {
        return std::nullopt;
    }
    // The braces matter: they fix the order of the reads from left to right, as the fields lie in
    // the file. Call arguments in parentheses would not.
    thumbnail_record_t record{reader.i32(), (reader.u32() & small_flag) != 0, reader.fixed_wide_text(title_field)};
    return reader.u32() == crc_of(bytes) ? std::optional(record) : std::nullopt;
}

os::bytes_t encode_thumbnail(const thumbnail_record_t& record, gfx::image_t picture) {
    // What blending leaves in the screen's alpha channel is no transparency.
    for (gfx::color_t& pixel : picture.pixels()) {
        pixel |= 0xff000000;
    }
    const os::bytes_t bmp = gfx::encode_image(picture, gfx::picture_kind_t::bmp);
    os::byte_reader_t reader(bmp);
    reader.seek(pixel_offset_position);
    const std::uint32_t pixels = reader.u32();

    os::byte_writer_t writer;
    writer.bytes(std::span(bmp).first(pixels)).bytes(encode_record(record)).bytes(std::span(bmp).subspan(pixels));
    // An offset of 54 becomes 186. Reading goes by the header sizes instead, so the record is
    // found only if the encoder put its pixels right behind the palette.
    writer.patch(pixel_offset_position, pixels + record_size);
    return writer.take();
}

} // namespace

bool write_thumbnail(slot_t slot, const D3DTexture* snapshot, bool small, std::u16string_view title) {
    // A null snapshot becomes an empty picture, which makes write_thumbnail_file delete the old
    // file.
    const gfx::image_t picture = snapshot ? snapshot->surface().read() : gfx::image_t();
    return write_thumbnail_file(thumbnail_path(slot), {slot, small, std::u16string(title)}, picture);
}

bool write_thumbnail_file(std::u16string_view path, const thumbnail_record_t& record, const gfx::image_t& picture) {
    // Not flushed: a scene writes these while it plays, and a lost picture loses no game.
    if (!picture.empty() && SaveFile(path, encode_thumbnail(record, picture), false)) {
        return true;
    }
    delete_file(path);
    return false;
}

std::optional<thumbnail_t> read_thumbnail_file(std::u16string_view path) {
    const std::optional<os::bytes_t> file = os::read_file(path);
    std::optional<thumbnail_record_t> record = file ? decode_record(*file) : std::nullopt;
    // A record implies that the file was read, so the file is not dereferenced without one.
    std::optional<gfx::image_t> picture = record ? gfx::decode_image(*file) : std::nullopt;
    return picture ? std::optional<thumbnail_t>({std::move(*record), std::move(*picture)}) : std::nullopt;
}

bool delete_thumbnail(slot_t slot) {
    return delete_file(thumbnail_path(slot));
}

bool patch_thumbnail_slot(std::u16string_view path, slot_t new_slot, slot_t old_slot) {
    if (!os::file_exists(path)) {
        // Without a file there is nothing to relabel, which counts as success; an empty path names
        // no file at all and fails.
        return !path.empty();
    }
    const std::optional<os::bytes_t> file = os::read_file(path);
    const std::optional<thumbnail_record_t> record = file ? decode_record(*file) : std::nullopt;
    if (!record || record->slot != old_slot) {
        return false;
    }
    const std::size_t position = record_position(*file);
    os::byte_writer_t writer;
    writer.bytes(*file).patch(position + slot_position, new_slot);
    // Has to follow the patch of the slot, since the CRC covers it; with the old CRC decode_record
    // would refuse the file.
    writer.patch(position + crc_position, crc_of(writer.view().subspan(position)));
    return SaveFile(path, writer.view(), true);
}

// Each side is cut to what the other allows: 1600x1200 becomes 1600x900, and 1920x720 becomes
// 1280x720. Multiplying before dividing keeps the precision.
math::extent_t fit_to_screen_aspect(math::extent_t size) {
    constexpr math::extent_t shape{1280, 720};
    return {std::min(size.width, size.height * shape.width / shape.height),
            std::min(size.height, size.width * shape.height / shape.width)};
}

} // namespace velmora::data
