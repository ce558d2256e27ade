/*
 * Recognises, checks, decodes and encodes picture files. A file is told apart by its first bytes,
 * and its headers are walked to find size, kind and alpha, and to refuse cut or implausible files
 * before a decoder allocates memory. Only then do PNG, JPEG and BMP go to SDL_image, while DDS has
 * its own decoder; BMP files are written by hand. Calls into the codecs of SDL_image hold one
 * mutex. Failure shows as an empty optional when reading and as no bytes when writing.
 */
#include "platform/graphics/picture.h"

#include "platform/graphics/dds.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace gfx {
namespace {

constexpr int jpeg_quality = 90;

constexpr std::uint32_t bmp_file_header_size = 14;
constexpr std::uint32_t bmp_core_header_size = 12;
constexpr std::uint32_t bmp_plain_header_size = 40;
constexpr std::uint32_t bmp_alpha_header_size = 108;
constexpr std::uint32_t bmp_bit_fields = 3;

/// SDL_image sets up its codecs on every call, without a lock of its own.
std::mutex codec_mutex;

using sdl_surface_t = std::unique_ptr<SDL_Surface, decltype([](SDL_Surface* surface) { SDL_FreeSurface(surface); })>;

// The first byte ends up highest: 0x01 0x02 gives 258. More than 4 bytes would push the first ones
// out.
std::uint32_t read_big_endian(os::byte_reader_t& reader, std::size_t size) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : reader.bytes(size)) {
        value = value << 8 | byte;
    }
    return value;
}

/// Refuses a size that no file of this length can fill, before a decoder allocates for it.
std::optional<picture_info_t> checked_info(picture_kind_t kind, std::int64_t width, std::int64_t height, bool alpha,
                                           std::size_t most_pixels) {
    // The sides are limited before they are multiplied, so the product stays at or below 16384 *
    // 16384 and cannot overflow. Callers pass 0 as most_pixels for a broken file, which refuses
    // every size.
    if (width < 1 || height < 1 || width > max_image_side || height > max_image_side ||
        static_cast<std::size_t>(width * height) > most_pixels) {
        return std::nullopt;
    }
    const math::extent_t size{static_cast<int>(width), static_cast<int>(height)};
    return picture_info_t{kind, size, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8};
}

struct png_chunks_t {
    bool whole = false;        ///< IHDR first, an IDAT, IEND, and every chunk within the file
    bool transparency = false; ///< a tRNS chunk before the image data
};

/// Walks the chunks up to IEND, so that no decoder reads past the file's end: libpng waits for bytes that a cut
/// file never gives.
png_chunks_t walk_png_chunks(os::byte_reader_t& reader) {
    constexpr std::size_t checksum_size = 4;
    constexpr std::uint32_t longest_chunk = 0x7fffffff;
    png_chunks_t chunks;
    bool image_data = false;
    for (bool first = true; reader.ok(); first = false) {
        const std::uint32_t length = read_big_endian(reader, 4);
        const std::string_view name = os::as_text(reader.bytes(4));
        // The length counts only the data, not the name or the checksum. Skipping before the check
        // makes a chunk that runs past the end fail the reader, so even IEND must have its
        // checksum in the file.
        reader.skip(std::size_t{length} + checksum_size);
        // The last test covers two cases: the first chunk must be IHDR, and no later one may be.
        if (!reader.ok() || length > longest_chunk || first != (name == "IHDR")) {
            break;
        }
        chunks.transparency |= name == "tRNS" && !image_data;
        image_data |= name == "IDAT";
        if (name == "IEND") {
            chunks.whole = image_data;
            break;
        }
    }
    return chunks;
}

// Reads the header fields from fixed places, then goes back to walk the chunks, which shows
// whether an IHDR really stood there. The width follows 8 bytes of signature, 4 of length and 4 of
// name, hence position 16. Colour type 6 has the alpha bit and 2 has not, but a tRNS chunk counts
// as alpha too.
std::optional<picture_info_t> read_png_info(os::byte_view_t file) {
    constexpr std::size_t signature_size = 8;
    constexpr std::size_t size_position = 16;
    constexpr std::uint8_t alpha_channel = 4;
    constexpr std::size_t most_pixels_a_byte = 1032 * 8; // the best that deflate does, at one bit a pixel

    os::byte_reader_t reader(file);
    reader.seek(size_position);
    const std::uint32_t width = read_big_endian(reader, 4);
    const std::uint32_t height = read_big_endian(reader, 4);
    reader.u8(); // bits a channel
    const std::uint8_t color_type = reader.u8();
    reader.seek(signature_size);
    const png_chunks_t chunks = walk_png_chunks(reader);
    const bool alpha = chunks.transparency || (color_type & alpha_channel);
    return checked_info(picture_kind_t::png, width, height, alpha, chunks.whole ? file.size() * most_pixels_a_byte : 0);
}

constexpr std::uint8_t jpeg_marker_start = 0xff;

/// Moves past the entropy-coded data of a scan, to the marker that ends it. Within the data a marker byte is
/// followed by a zero (a stuffed byte), by a restart marker or by more marker bytes (fill).
void skip_jpeg_scan(os::byte_reader_t& reader, os::byte_view_t file) {
    constexpr std::uint8_t stuffed = 0x00;
    const auto is_restart = [](std::uint8_t marker) { return marker >= 0xd0 && marker <= 0xd7; };
    // After a stuffed zero or a restart marker the search goes on behind it, so 0xff 0x00 and 0xff
    // 0xd0 are passed over while 0xff 0xd9 ends the scan.
    for (std::size_t at = reader.position();;) {
        const auto found = std::find(file.begin() + static_cast<std::ptrdiff_t>(at), file.end(), jpeg_marker_start);
        std::size_t next = static_cast<std::size_t>(found - file.begin()) + 1;
        while (next < file.size() && file[next] == jpeg_marker_start) {
            ++next;
        }
        if (next >= file.size()) {
            reader.fail(); // the file ends inside the scan
            return;
        }
        if (file[next] != stuffed && !is_restart(file[next])) {
            // Goes back to the last 0xff, because the caller's loop reads the marker from its
            // start.
            reader.seek(next - 1);
            return;
        }
        at = next + 1;
    }
}

/// Walks the segments and scans up to the end of the image, so that a cut file is refused here: libjpeg would
/// fill in what is missing and call it a picture.
std::optional<picture_info_t> read_jpeg_info(os::byte_view_t file) {
    constexpr std::uint8_t start_of_scan = 0xda;
    constexpr std::uint8_t end_of_image = 0xd9;
    constexpr std::uint8_t temporary = 0x01;
    constexpr std::size_t most_pixels_a_byte = 1024;
    const auto starts_frame = [](std::uint8_t marker) {
        return (marker & 0xf0) == 0xc0 && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    };
    const auto stands_alone = [](std::uint8_t marker) {
        return marker == temporary || (marker >= 0xd0 && marker <= 0xd7);
    };

    os::byte_reader_t reader(file);
    reader.u16(); // start of image
    std::optional<math::extent_t> frame;
    // Each round handles one marker. Another byte here means that the segments do not line up, and
    // the file is refused.
    while (reader.u8() == jpeg_marker_start) {
        std::uint8_t marker = reader.u8();
        while (marker == jpeg_marker_start) {
            marker = reader.u8();
        }
        if (!reader.ok()) {
            break;
        }
        if (marker == end_of_image) {
            return frame ? checked_info(picture_kind_t::jpeg, frame->width, frame->height, false,
                                        file.size() * most_pixels_a_byte)
                         : std::nullopt;
        }
        // These markers carry no length, so reading one would misplace everything after them.
        if (stands_alone(marker)) {
            continue;
        }
        const std::size_t segment_end = reader.position() + std::max(read_big_endian(reader, 2), 2u);
        if (starts_frame(marker) && !frame) {
            reader.u8(); // precision
            const std::uint32_t height = read_big_endian(reader, 2);
            const std::uint32_t width = read_big_endian(reader, 2);
            frame = math::extent_t{static_cast<int>(width), static_cast<int>(height)};
        }
        reader.seek(segment_end);
        // The seek above has passed only the scan's header; the coded data has no length and must
        // be searched for its end. A progressive file comes here once for each scan.
        if (marker == start_of_scan) {
            skip_jpeg_scan(reader, file);
        }
    }
    return std::nullopt;
}

std::optional<picture_info_t> read_bmp_info(os::byte_view_t file) {
    constexpr std::size_t most_pixels_a_byte = 128; // run-length coding
    constexpr std::uint32_t plain = 0;
    constexpr std::uint32_t run_length_8 = 1;
    constexpr std::uint32_t run_length_4 = 2;
    constexpr std::size_t pixels_at_position = 10;

    os::byte_reader_t reader(file);
    reader.seek(pixels_at_position);
    const std::uint32_t pixels_at = reader.u32();
    const std::uint32_t header_size = reader.u32();
    const bool core = header_size == bmp_core_header_size;
    // The core header holds its sides as unsigned 16-bit numbers, the others as signed 32-bit
    // ones. Both are widened to 64 bits, so that even the lowest negative height has a positive
    // counterpart for std::abs.
    const std::int64_t width = core ? reader.u16() : reader.i32();
    const std::int64_t height = core ? reader.u16() : reader.i32(); // negative when the top row comes first
    reader.u16();                                                   // planes
    const std::uint16_t bits = reader.u16();
    const std::uint32_t compression = core ? plain : reader.u32();
    const std::uint32_t pixels_size = core ? 0 : reader.u32();
    const bool alpha = bits == 32 || (bits == 16 && header_size > bmp_plain_header_size);
    auto info = checked_info(picture_kind_t::bmp, width, std::abs(height), alpha,
                             reader.ok() ? file.size() * most_pixels_a_byte : 0);
    if (!info || pixels_at < bmp_file_header_size + header_size || pixels_at > file.size()) {
        return std::nullopt;
    }
    // Every pixel must be in the file before a decoder sees it.
    const std::size_t room = file.size() - pixels_at;
    if (compression == run_length_8 || compression == run_length_4) {
        // The size of run-length data does not follow from the sides, so the header must name one
        // that fits.
        return pixels_size != 0 && pixels_size <= room ? info : std::nullopt;
    }
    if (compression == plain || compression == bmp_bit_fields) {
        // Rows are padded to whole groups of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 +
        // 31) / 32 * 4 gives 12 bytes.
        const std::uint64_t row_size = (static_cast<std::uint64_t>(info->size.width) * bits + 31) / 32 * 4;
        return row_size * static_cast<std::uint64_t>(info->size.height) <= room ? info : std::nullopt;
    }
    return info;
}

sdl_surface_t load_surface(os::byte_view_t file, picture_kind_t kind) {
    const std::lock_guard lock(codec_mutex);
    // The stream reads the file's bytes without copying them, so they must stay in place until it
    // is closed. The cast to int holds because read_picture_info refuses files above INT_MAX.
    SDL_RWops* const stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!stream) {
        return nullptr;
    }
    sdl_surface_t surface(kind == picture_kind_t::png    ? IMG_LoadPNG_RW(stream)
                          : kind == picture_kind_t::jpeg ? IMG_LoadJPG_RW(stream)
                                                         : IMG_LoadBMP_RW(stream));
    SDL_RWclose(stream);
    return surface;
}

std::optional<image_t> decode_with_sdl(os::byte_view_t file, const picture_info_t& info) {
    sdl_surface_t surface = load_surface(file, info.kind);
    if (surface) {
        // The converted surface is made before reset frees the old one. If converting fails,
        // surface becomes null and the check below catches it.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (!surface || math::extent_t{surface->w, surface->h} != info.size) {
        return std::nullopt;
    }
    image_t image(info.size);
    const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
    // SDL may pad its rows, so the source advances by pitch while only the image's own row length
    // is copied.
    for (int y = 0; y < image.height(); ++y, rows += surface->pitch) {
        std::memcpy(image.row(y).data(), rows, image.row(y).size_bytes());
    }
    return image;
}

os::bytes_t encode_bmp(const image_t& image, bool with_alpha) {
    const std::uint32_t header_size = with_alpha ? bmp_alpha_header_size : bmp_plain_header_size;
    const std::uint32_t pixel_size = with_alpha ? 4 : 3;
    const std::uint32_t row_size = (image.width() * pixel_size + 3) / 4 * 4;
    const std::uint32_t pixels_at = bmp_file_header_size + header_size;

    os::byte_writer_t header;
    header.text("BM").u32(pixels_at + row_size * image.height()).u32(0).u32(pixels_at);
    header.u32(header_size).i32(image.width()).i32(image.height()).u16(1).u16(pixel_size * 8);
    header.u32(with_alpha ? bmp_bit_fields : 0).u32(row_size * image.height()).zeros(16);
    if (with_alpha) {
        header.u32(0xff0000).u32(0xff00).u32(0xff).u32(0xff000000).text("BGRs"); // the last says sRGB
    }

    os::bytes_t file = header.take();
    // The new bytes are zero. They complete the longer header, of which only the first part was
    // written, and pad the rows.
    file.resize(pixels_at + std::size_t{row_size} * image.height());
    for (int y = 0; y < image.height(); ++y) {
        // A positive height means that the bottom row comes first: of 2 rows, row 0 goes to the
        // second place.
        std::uint8_t* out = &file[pixels_at + std::size_t{row_size} * (image.height() - 1 - y)];
        for (const color_t& color : image.row(y)) {
            // With 3 bytes a pixel, blue, green and red are copied, and the alpha, the last byte
            // in little-endian order, stays behind.
            out = std::copy_n(reinterpret_cast<const std::uint8_t*>(&color), pixel_size, out);
        }
    }
    return file;
}

/// A stream that appends to the bytes; the encoders never seek.
SDL_RWops appending_stream(os::bytes_t& bytes) {
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        auto& out = *static_cast<os::bytes_t*>(self->hidden.unknown.data1);
        const auto* first = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), first, first + size * count);
        return count;
    };
    stream.seek = [](SDL_RWops*, Sint64, int) { return Sint64{-1}; };
    return stream;
}

os::bytes_t encode_with_sdl(const image_t& image, picture_kind_t kind, bool with_alpha) {
    const std::lock_guard lock(codec_mutex);
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it. SDL asks for a mutable pointer, hence the const_cast.
    const sdl_surface_t surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<color_t*>(image.pixels().data()), image.width(), image.height(), 32, image.width() * sizeof(color_t),
        with_alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888));
    os::bytes_t file;
    SDL_RWops stream = appending_stream(file);
    // The 0 tells SDL_image not to close the stream, which is a local variable. A partly written
    // file is dropped when encoding fails.
    const bool written =
        surface && (kind == picture_kind_t::png ? IMG_SavePNG_RW(surface.get(), &stream, 0)
                                                : IMG_SaveJPG_RW(surface.get(), &stream, 0, jpeg_quality)) == 0;
    return written ? file : os::bytes_t{};
}

} // namespace

std::optional<picture_info_t> read_picture_info(os::byte_view_t file) {
    const std::string_view start = os::as_text(file);
    if (file.size() > INT_MAX) {
        return std::nullopt;
    }
    if (start.starts_with("\x89PNG\r\n\x1a\n")) {
        return read_png_info(file);
    }
    if (start.starts_with("\xff\xd8")) {
        return read_jpeg_info(file);
    }
    // Whatever has none of these signatures is offered to the DDS reader, which has the last word.
    return start.starts_with("BM") ? read_bmp_info(file) : read_dds_info(file);
}

std::optional<picture_t> decode_picture(os::byte_view_t file) {
    const auto info = read_picture_info(file);
    if (!info) {
        return std::nullopt;
    }
    if (info->kind == picture_kind_t::dds) {
        return decode_dds(file);
    }
    auto image = decode_with_sdl(file, *info);
    if (!image) {
        return std::nullopt;
    }
    picture_t picture{*info};
    picture.images.push_back(std::move(*image));
    return picture;
}

std::optional<image_t> decode_image(os::byte_view_t file) {
    auto picture = decode_picture(file);
    return picture ? std::optional(std::move(picture->images.front())) : std::nullopt;
}

os::bytes_t encode_image(const image_t& image, picture_kind_t kind) {
    if (image.empty()) {
        return {};
    }
    // A single pixel that is not opaque makes with_alpha true for the whole file.
    const bool with_alpha = std::ranges::any_of(image.pixels(), [](color_t color) { return alpha_of(color) != 0xff; });
    switch (kind) {
    case picture_kind_t::bmp: return encode_bmp(image, with_alpha);
    case picture_kind_t::dds: return encode_dds(image, with_alpha);
    default: return encode_with_sdl(image, kind, with_alpha);
    }
}

} // namespace gfx
