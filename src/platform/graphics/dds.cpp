/*
 * Reads DDS files into images of 32-bit colours, and writes a single image as an uncompressed DDS
 * file. read_header checks the header and settles how pixels are stored: by channel masks, or in
 * compressed blocks of 4 by 4. decode_dds then takes the images one after another from the same
 * reader, so each step must consume exactly the bytes that belong to it. Read failures gather in
 * the reader and are judged by its ok(), after the header and again at the end. read_dds_info
 * stops after the header, so it does not notice missing pixels.
 */
#include "platform/graphics/dds.h"

#include "platform/graphics/buffer.h"

#include <algorithm>
#include <array>
#include <bit>

namespace gfx {
namespace {

constexpr std::string_view signature = "DDS ";
// Counts its own size field but not the signature: seven numbers (28), the reserved part (44), the
// pixel format (32), two capability numbers (8) and the trailer (12) make 124.
constexpr std::uint32_t header_size = 124;
constexpr std::uint32_t pixel_format_size = 32;
constexpr std::size_t reserved_size = 44;
constexpr std::size_t trailer_size = 12;

constexpr std::uint32_t plain_header_flags = 0x100f; // capabilities, height, width, pitch, pixel format
constexpr std::uint32_t pixels_have_alpha = 0x1;
constexpr std::uint32_t pixels_are_alpha = 0x2;
constexpr std::uint32_t pixels_are_blocks = 0x4;
constexpr std::uint32_t pixels_are_rgb = 0x40;
constexpr std::uint32_t pixels_are_luminance = 0x20000;
constexpr std::uint32_t is_texture = 0x1000;
constexpr std::uint32_t is_cube = 0x200;
constexpr std::uint32_t all_cube_faces = 0xfc00;
constexpr std::uint32_t is_volume = 0x200000;

constexpr int block_side = 4;
using block_t = std::array<color_t, block_side * block_side>;

// Where each channel lies in a pixel of `bits` bits. A mask of 0 means that the channel is absent.
struct masks_t {
    std::uint32_t bits = 0;
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;

    friend bool operator==(const masks_t&, const masks_t&) = default;
};

constexpr masks_t rgb565{16, 0xf800, 0x07e0, 0x001f, 0};

// Found by exact comparison, after read_pixel_format has tidied the masks. Luminance formats
// therefore repeat one mask for all three colours, and D3DFMT_A8 has none.
constexpr std::pair<D3DFORMAT, masks_t> masked_formats[] = {
    {D3DFMT_R8G8B8, {24, 0xff0000, 0xff00, 0xff, 0}},
    {D3DFMT_R5G6B5, rgb565},
    {D3DFMT_X1R5G5B5, {16, 0x7c00, 0x03e0, 0x001f, 0}},
    {D3DFMT_A1R5G5B5, {16, 0x7c00, 0x03e0, 0x001f, 0x8000}},
    {D3DFMT_A4R4G4B4, {16, 0x0f00, 0x00f0, 0x000f, 0xf000}},
    {D3DFMT_X4R4G4B4, {16, 0x0f00, 0x00f0, 0x000f, 0}},
    {D3DFMT_A8B8G8R8, {32, 0xff, 0xff00, 0xff0000, 0xff000000}},
    {D3DFMT_X8B8G8R8, {32, 0xff, 0xff00, 0xff0000, 0}},
    {D3DFMT_A8, {8, 0, 0, 0, 0xff}},
    {D3DFMT_L8, {8, 0xff, 0xff, 0xff, 0}},
    {D3DFMT_A8L8, {16, 0xff, 0xff, 0xff, 0xff00}},
    {D3DFMT_A4L4, {8, 0x0f, 0x0f, 0x0f, 0xf0}},
};

struct header_t {
    picture_info_t info{picture_kind_t::dds};
    /// Nothing for a format of blocks.
    std::optional<masks_t> masks;
};

D3DFORMAT format_of(const masks_t& masks) {
    for (const auto& [format, known] : masked_formats) {
        if (masks == known) {
            return format;
        }
    }
    // Any other layout gets one of the two 32-bit names. The name is only reported: masked pixels
    // are decoded by their masks.
    return masks.alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// Consumes all 32 bytes of the pixel format on every path, since read_header goes on reading
// behind it. For blocks the masks stay empty, which is how decode_dds tells the two kinds apart.
bool read_pixel_format(os::byte_reader_t& reader, header_t& header) {
    reader.skip(sizeof pixel_format_size);
    const std::uint32_t flags = reader.u32();
    const auto code = reader.read<D3DFORMAT>();
    masks_t masks{reader.u32(), reader.u32(), reader.u32(), reader.u32(), reader.u32()};
    if (flags & pixels_are_blocks) {
        header.info.format = code;
        return code == D3DFMT_DXT1 || code == D3DFMT_DXT2 || code == D3DFMT_DXT3 || code == D3DFMT_DXT4 ||
               code == D3DFMT_DXT5;
    }
    if (flags & pixels_are_luminance) {
        // Luminance comes in the red mask alone; copying it makes the pixel grey.
        masks.green = masks.blue = masks.red;
    } else if (!(flags & pixels_are_rgb)) {
        masks.red = masks.green = masks.blue = 0;
    }
    // Masks that the flags do not vouch for are cleared, whatever numbers the file holds there.
    // With no alpha mask the pixels come out opaque.
    if (!(flags & (pixels_have_alpha | pixels_are_alpha))) {
        masks.alpha = 0;
    }
    header.masks = masks;
    header.info.format = format_of(masks);
    const bool whole_bytes = masks.bits == 8 || masks.bits == 16 || masks.bits == 24 || masks.bits == 32;
    return whole_bytes && (flags & (pixels_are_rgb | pixels_are_luminance | pixels_are_alpha));
}

std::optional<header_t> read_header(os::byte_reader_t& reader) {
    if (os::as_text(reader.bytes(signature.size())) != signature || reader.u32() != header_size) {
        return std::nullopt;
    }
    header_t header;
    picture_info_t& info = header.info;
    reader.u32(); // which fields are valid; writers disagree on it
    info.size.height = reader.i32();
    info.size.width = reader.i32();
    reader.u32(); // pitch
    reader.u32(); // depth
    const std::uint32_t levels = reader.u32();
    reader.skip(reserved_size);
    const bool known_format = read_pixel_format(reader, header);
    reader.u32(); // capabilities
    const std::uint32_t shape = reader.u32();
    reader.skip(trailer_size);

    const auto [shorter, longer] = std::minmax(info.size.width, info.size.height);
    info.cube = (shape & is_cube) != 0;
    const bool whole_cube = (shape & all_cube_faces) == all_cube_faces && shorter == longer;
    // A height or width of zero or less fails the test of the shorter side. A cube must have all
    // six faces, and they must be square.
    if (!reader.ok() || !known_format || shorter < 1 || longer > max_image_side || (shape & is_volume) ||
        (info.cube && !whole_cube)) {
        return std::nullopt;
    }
    // A count of 0 means one level. The upper limit is the full chain down to one pixel: a longer
    // side of 256 allows 9 levels.
    info.levels = static_cast<int>(std::clamp<std::uint32_t>(levels, 1, std::bit_width<std::uint32_t>(longer)));
    return header;
}

std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t absent) {
    if (mask == 0) {
        return absent;
    }
    // Scales to 0..255 with rounding and without shifting the mask down, as the ratio to the mask
    // is the same in any position. A red of 16 under 0xf800 gives 16 * 255 / 31, rounded to 132.
    // The product needs 64 bits when the mask lies in the top byte.
    return static_cast<std::uint32_t>((std::uint64_t{pixel & mask} * 255 + mask / 2) / mask);
}

color_t unpack(std::uint32_t pixel, const masks_t& masks) {
    return argb(channel(pixel, masks.alpha, 0xff), channel(pixel, masks.red, 0), channel(pixel, masks.green, 0),
                channel(pixel, masks.blue, 0));
}

image_t read_masked(os::byte_reader_t& reader, math::extent_t size, const masks_t& masks) {
    const std::size_t pixel_size = masks.bits / 8;
    // Asked before the image is made, so that a header with a large size and too few bytes behind
    // it allocates nothing.
    if (!reader.expect(static_cast<std::size_t>(size.width) * size.height, pixel_size)) {
        return {};
    }
    image_t image(size);
    for (color_t& color : image.pixels()) {
        std::uint32_t pixel = 0;
        // Fills the low bytes on a little-endian processor; the bytes that a shorter pixel lacks
        // stay 0.
        std::memcpy(&pixel, reader.bytes(pixel_size).data(), pixel_size);
        color = unpack(pixel, masks);
    }
    return image;
}

/// The value that lies `step` of `steps` of the way from a to b.
std::uint32_t between(std::uint32_t a, std::uint32_t b, std::uint32_t step, std::uint32_t steps) {
    // Half the divisor is added to round to nearest: one third of the way from 0 to 255 is (255 +
    // 1) / 3 = 85.
    return (a * (steps - step) + b * step + steps / 2) / steps;
}

color_t color_between(color_t a, color_t b, std::uint32_t step, std::uint32_t steps) {
    return argb(0xff, between(red_of(a), red_of(b), step, steps), between(green_of(a), green_of(b), step, steps),
                between(blue_of(a), blue_of(b), step, steps));
}

block_t read_color_block(os::byte_reader_t& reader, bool may_be_transparent) {
    const std::uint16_t first = reader.u16();
    const std::uint16_t second = reader.u16();
    const color_t a = unpack(first, rgb565);
    const color_t b = unpack(second, rgb565);
    // The order of the two raw 16-bit values picks the palette, so they are compared before
    // unpacking. In DXT1 a first value not above the second means three colours and transparent
    // black; otherwise there are four opaque colours.
    const auto palette = may_be_transparent && first <= second
                             ? std::array{a, b, color_between(a, b, 1, 2), color_t{0}}
                             : std::array{a, b, color_between(a, b, 1, 3), color_between(a, b, 2, 3)};
    std::uint32_t choices = reader.u32();
    block_t block;
    for (color_t& color : block) {
        // Two bits a pixel, lowest first, row by row from the top left.
        color = palette[choices & 3];
        choices >>= 2;
    }
    return block;
}

std::uint32_t interpolated_alpha(std::uint64_t bits, std::size_t pixel) {
    const std::uint32_t a = bits & 0xff;
    const std::uint32_t b = bits >> 8 & 0xff;
    // The two end values fill the low 16 bits and each pixel has three bits above them; pixel 15
    // uses bits 61 to 63.
    const std::uint32_t choice = bits >> (16 + 3 * pixel) & 7;
    if (choice < 2) {
        return choice == 0 ? a : b;
    }
    if (a > b) {
        // Choices 2 to 7 are six steps between the ends: with a = 210 and b = 0, choice 2 gives
        // 210 * 6 / 7 = 180. When a is not above b there are only four steps, and choices 6 and 7
        // mean 0 and 255.
        return between(a, b, choice - 1, 7);
    }
    return choice < 6 ? between(a, b, choice - 1, 5) : choice == 6 ? 0 : 0xff;
}

block_t read_block(os::byte_reader_t& reader, D3DFORMAT format) {
    if (format == D3DFMT_DXT1) {
        return read_color_block(reader, true);
    }
    // Outside DXT1 the eight bytes of alpha come before the colours, so they must be read first.
    const std::uint64_t bits = reader.u64();
    const bool four_bit_alpha = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    block_t block = read_color_block(reader, false);
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Times 0x11 repeats the four bits, so that 0xf becomes 0xff and 0x8 becomes 0x88.
        block[i] = with_alpha(block[i], four_bit_alpha ? (bits >> 4 * i & 0xf) * 0x11 : interpolated_alpha(bits, i));
    }
    return block;
}

image_t read_blocks(os::byte_reader_t& reader, math::extent_t size, D3DFORMAT format) {
    // Rounds up, because the file holds whole blocks even for a partly used edge: a width of 5
    // takes two blocks, and a level of one pixel still takes one.
    const auto blocks_along = [](int side) { return static_cast<std::size_t>(side + block_side - 1) / block_side; };
    if (!reader.expect(blocks_along(size.width) * blocks_along(size.height), format == D3DFMT_DXT1 ? 8 : 16)) {
        return {};
    }
    image_t image(size);
    for (int top = 0; top < size.height; top += block_side) {
        for (int left = 0; left < size.width; left += block_side) {
            const block_t block = read_block(reader, format);
            for (int y = 0; y < std::min(block_side, size.height - top); ++y) {
                // Copies only the part of the block that lies inside the image.
                std::copy_n(&block[y * block_side], std::min(block_side, size.width - left), &image.at(left, top + y));
            }
        }
    }
    return image;
}

} // namespace

std::optional<picture_info_t> read_dds_info(os::byte_view_t file) {
    os::byte_reader_t reader(file);
    const auto header = read_header(reader);
    return header ? std::optional(header->info) : std::nullopt;
}

std::optional<picture_t> decode_dds(os::byte_view_t file) {
    os::byte_reader_t reader(file);
    const auto header = read_header(reader);
    if (!header) {
        return std::nullopt;
    }
    const picture_info_t& info = header->info;
    picture_t picture{info};
    // The file keeps all levels of one face together, largest first, before the next face. The
    // images are listed in that order too.
    for (int face = 0; face < (info.cube ? cube_face_count : 1); ++face) {
        for (int level = 0; level < info.levels; ++level) {
            const math::extent_t size = level_size(info.size, level);
            picture.images.push_back(header->masks ? read_masked(reader, size, *header->masks)
                                                   : read_blocks(reader, size, info.format));
        }
    }
    return reader.ok() ? std::optional(std::move(picture)) : std::nullopt;
}

os::bytes_t encode_dds(const image_t& image, bool with_alpha) {
    os::byte_writer_t file;
    // Height comes before width, as in read_header. The level count is written as 0, which
    // read_header takes as one level.
    file.text(signature).u32(header_size).u32(plain_header_flags).i32(image.height()).i32(image.width());
    file.u32(image.width() * sizeof(color_t)).u32(0).u32(0).zeros(reserved_size);
    file.u32(pixel_format_size).u32(pixels_are_rgb | (with_alpha ? pixels_have_alpha : 0)).u32(0);
    // These masks match color_t in memory, so the pixels go out as they are. Without alpha the top
    // byte is still written, but its mask of 0 tells a reader to ignore it.
    file.u32(32).u32(0xff0000).u32(0xff00).u32(0xff).u32(with_alpha ? 0xff000000 : 0);
    file.u32(is_texture).u32(0).zeros(trailer_size);
    return file.bytes(bytes_of(image.pixels())).take();
}

} // namespace gfx
