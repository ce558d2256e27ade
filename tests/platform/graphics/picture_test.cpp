/*
 * Checks that pictures survive encoding and decoding, and that broken files are refused or at
 * least decode to something consistent. Small builders write DDS, PNG and BMP files byte by byte,
 * so that formats and layouts can be decoded against known pixels. Other files come from the
 * encoder itself. Both kinds are then damaged or cut short and fed to the same decoder.
 */
#include "platform/graphics/picture.h"
#include "platform/support/graphics_fixture.h"
#include "support/damage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using gfx::color_t;
using gfx::image_t;
using gfx::picture_kind_t;
using test::IsColor;
using testing::ElementsAre;

constexpr color_t black = 0xff000000;
constexpr color_t white = 0xffffffff;
constexpr color_t red = 0xffff0000;
constexpr color_t blue = 0xff0000ff;

// The tests fill this by position, so the order of the fields matters. Block-compressed files give
// a format code and leave the masks at zero; the others give masks and leave the code at zero.
struct dds_header_t {
    math::extent_t size;
    std::uint32_t flags;
    std::uint32_t code = 0;
    /// Bits a pixel, then the red, green, blue and alpha masks.
    std::array<std::uint32_t, 5> masks{};
    // Files with a single image leave this at 0 and must still decode to that one level.
    std::uint32_t levels = 0;
    std::uint32_t shape = 0;
};

os::byte_writer_t dds(const dds_header_t& header) {
    os::byte_writer_t file;
    // The file stores height before width, the reverse of extent_t. With the four letters in
    // front, everything written here adds up to 4 + 124 = 128 bytes, and the pixels follow
    // directly.
    file.text("DDS ").u32(124).u32(0x1007).i32(header.size.height).i32(header.size.width).zeros(8).u32(header.levels);
    file.zeros(44).u32(32).u32(header.flags).u32(header.code).bytes(gfx::bytes_of(header.masks));
    file.u32(0x1000).u32(header.shape).zeros(12);
    return file;
}

/// Luminance, 2 x 2 with two levels; every texel holds ten times its face plus its level.
os::bytes_t cube_file() {
    auto file = dds({{2, 2}, 0x20000, 0, {8, 0xff}, 2, 0xfe00});
    for (int face = 0; face < 6; ++face) {
        // One 32-bit word holds the four texels of the 2 x 2 level, and the byte after it is the 1
        // x 1 level. Face 3 gives four bytes of 30 and then 31. The largest value is 51, so no
        // byte carries into the next.
        file.u32(0x01010101 * 10 * face).u8(10 * face + 1);
    }
    return file.take();
}

constexpr std::uint16_t red_565 = 0xf800;
constexpr std::uint16_t blue_565 = 0x001f;
/// The first row takes choices 0, 1, 2 and 3.
constexpr std::uint32_t each_choice = 0b11'10'01'00;

os::bytes_t block_file(D3DFORMAT format, std::uint64_t alpha_bits) {
    // Blue comes first although it is the smaller number. In DXT1 that order would select the
    // palette with a transparent entry, but DXT3 and DXT5 blend four colours whichever comes
    // first.
    return dds({{4, 1}, 4, format}).u64(alpha_bits).u16(blue_565).u16(red_565).u32(each_choice).take();
}

using png_chunk_t = std::pair<std::string, std::string_view>;

/// A PNG file of these chunks, each given its length and checksum.
os::bytes_t png_file(std::initializer_list<png_chunk_t> chunks) {
    os::byte_writer_t file;
    const auto big_endian = [&](std::uint32_t value) { file.u32(__builtin_bswap32(value)); };
    file.text("\x89PNG\r\n\x1a\n");
    // The pair is taken by value because the name is extended below, and the elements of an
    // initializer list are const.
    for (auto [name, data] : chunks) {
        big_endian(data.size());
        // Joining the name and the data lets one call compute the checksum, which in PNG covers
        // both but not the length. The length above counts the data alone.
        file.text(name += data);
        big_endian(crc32(0, os::as_bytes(name).data(), name.size()));
    }
    return file.take();
}

/// Three pixels from a palette of red, green and blue with these alphas.
os::bytes_t palette_png(std::string_view alphas) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes inside these strings; a plain C string would end at the
    // first one. The alphas may be fewer than the three colours, and a colour without one is
    // opaque.
    return png_file({{"IHDR", "\0\0\0\3\0\0\0\1\x08\3\0\0\0"sv},
                     {"PLTE", "\xff\0\0\0\xff\0\0\0\xff"sv},
                     {"tRNS", alphas},
                     {"IDAT", "\x78\x01\x01\x04\0\xfb\xff\0\0\1\2\0\x08\0\x04"sv},
                     {"IEND", ""}});
}

/// 4 x 2 in run-length coded 8-bit indices: a row of white, then two black and two white pixels.
os::bytes_t run_length_bmp() {
    const std::uint8_t runs[] = {4, 1, 0, 0, 2, 0, 2, 1, 0, 1};
    os::byte_writer_t file;
    // The second sum is where the pixels start: a 14-byte file header, 40 bytes of image header
    // and two palette entries of 4 bytes each.
    file.text("BM").u32(14 + 40 + 8 + sizeof runs).u32(0).u32(14 + 40 + 8);
    file.u32(40).i32(4).i32(2).u16(1).u16(8).u32(1).u32(sizeof runs).zeros(8).u32(2).u32(0);
    file.u32(0xff000000).u32(0xffffffff).bytes(runs);
    return file.take();
}

TEST(Picture, LosslessKindsGiveBackEveryPixel) {
    image_t translucent = test::pattern_image({5, 3});
    translucent.at(1, 2) = 0x40102030;
    translucent.at(4, 0) = 0;
    for (const auto kind : {picture_kind_t::png, picture_kind_t::bmp, picture_kind_t::dds}) {
        // The last image is fully transparent yet has a colour, so a coder that drops or
        // premultiplies colour under zero alpha fails here.
        for (const image_t& image : {test::pattern_image({5, 3}), translucent, image_t({2, 2}, 0x00123456)}) {
            const auto picture = gfx::decode_picture(gfx::encode_image(image, kind));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->info.kind, kind);
            EXPECT_EQ(picture->image(), image);
            // The decoded format has an alpha channel just when the image needs one: not for the
            // plain pattern, but for the other two.
            EXPECT_EQ(gfx::has_alpha(picture->info.format), image != test::pattern_image({5, 3})) << int(kind);
        }
    }
}

TEST(Picture, JpegComesBackNearlyAndOpaque) {
    image_t image({16, 32}, 0x80c04020);
    image.fill({0, 16, 16, 32}, 0xff2040c0);
    const auto picture = gfx::decode_picture(gfx::encode_image(image, picture_kind_t::jpeg));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->info.format, D3DFMT_X8R8G8B8);
    // The half-transparent colour returns at full strength, so alpha is dropped rather than
    // blended in. Both samples lie well away from the seam at row 16, where lossy coding may mix
    // the two colours.
    EXPECT_THAT(picture->image().at(8, 4), IsColor(0xffc04020, 4));
    EXPECT_THAT(picture->image().at(8, 28), IsColor(0xff2040c0, 4));
}

TEST(Picture, OpaqueBmpIsPlainAndItsPixelsMayStartLater) {
    const image_t image({1, 2}, {0xff010203, 0xff040506});
    os::bytes_t file = gfx::encode_image(image, picture_kind_t::bmp);
    ASSERT_EQ(file.size(), 54u + 8);
    // Rows are stored bottom up and each pixel blue first, so the file begins with 6, 5, 4 from
    // the lower pixel. The fourth byte is 0 although the image is opaque.
    EXPECT_THAT(std::span(file).subspan(54), ElementsAre(6, 5, 4, 0, 3, 2, 1, 0));

    file.insert(file.begin() + 54, 132, 0xee);
    // Byte 10 is the low byte of the offset to the pixels. 54 + 132 = 186 still fits in it, so the
    // higher bytes need no change.
    file[10] += 132;
    EXPECT_EQ(gfx::decode_image(file), image);
}

TEST(Picture, PaletteTransparencyBecomesAlpha) {
    using namespace std::string_view_literals;
    for (const auto& [alphas, middle] : {std::pair{"\xff\0"sv, 0x00}, {"\xff\x80"sv, 0x80}}) {
        const auto picture = gfx::decode_picture(palette_png(alphas));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->info.format, D3DFMT_A8R8G8B8);
        EXPECT_THAT(picture->image().pixels(), ElementsAre(red, gfx::argb(middle, 0, 0xff, 0), blue));
    }
}

TEST(Picture, DecodesEachDdsFormat) {
    // In DXT1 the order of the two colours picks the palette. Red, 0xf800, before blue, 0x001f,
    // gives two blends in thirds: 0xaa0055 and 0x5500aa. Blue before red gives the midpoint
    // 0x800080 and a transparent fourth entry. DXT3 keeps four bits of alpha per texel, lowest
    // first, so 0x80f1 reads as 0x11, 0xff, 0 and 0x88.
    const struct {
        D3DFORMAT format;
        os::bytes_t file;
        // DXT5 picks its alpha palette by order too. With 0x70 before 0, choice 2 is 6/7 of 0x70 =
        // 0x60 and choice 7 is 1/7 = 0x10. With 0 before 0x50, choice 2 is 1/5 of 0x50 = 0x10 and
        // choice 7 is fixed at 0xff.
        std::vector<color_t> expected;
    } cases[] = {
        {D3DFMT_DXT1,
         dds({{4, 1}, 4, D3DFMT_DXT1}).u16(red_565).u16(blue_565).u32(each_choice).take(),
         {red, blue, 0xffaa0055, 0xff5500aa}},
        {D3DFMT_DXT1,
         dds({{4, 1}, 4, D3DFMT_DXT1}).u16(blue_565).u16(red_565).u32(each_choice).take(),
         {blue, red, 0xff800080, 0}},
        {D3DFMT_DXT3, block_file(D3DFMT_DXT3, 0x80f1), {0x110000ff, red, 0x005500aa, 0x88aa0055}},
        // The alpha choices, in octal, are 0, 1, 2 and 7.
        {D3DFMT_DXT5, block_file(D3DFMT_DXT5, 07210 << 16 | 0x00'70), {0x700000ff, 0x00ff0000, 0x605500aa, 0x10aa0055}},
        {D3DFMT_DXT5, block_file(D3DFMT_DXT5, 07210 << 16 | 0x50'00), {0x000000ff, 0x50ff0000, 0x105500aa, 0xffaa0055}},
        {D3DFMT_A4R4G4B4, dds({{1, 1}, 0x41, 0, {16, 0xf00, 0xf0, 0xf, 0xf000}}).u16(0x1234).take(), {0x11223344}},
        {D3DFMT_R8G8B8, dds({{1, 1}, 0x40, 0, {24, 0xff0000, 0xff00, 0xff}}).u16(0x0203).u8(1).take(), {0xff010203}},
        {D3DFMT_A8, dds({{1, 1}, 0x2, 0, {8, 0, 0, 0, 0xff}}).u8(0x42).take(), {0x42000000}},
    };
    for (const auto& [format, file, expected] : cases) {
        const auto picture = gfx::decode_picture(file);
        ASSERT_TRUE(picture) << format;
        EXPECT_EQ(picture->info.format, format);
        EXPECT_THAT(picture->image().pixels(), testing::ElementsAreArray(expected)) << format;
    }
}

TEST(Picture, DdsBlocksTileAnImageOfAnySize) {
    auto file = dds({{5, 6}, 4, D3DFMT_DXT1});
    for (const std::uint16_t color : {red_565, blue_565, std::uint16_t{0xffff}, std::uint16_t{0}}) {
        // With the choices all zero, each texel of a block takes the first colour. The blocks are
        // 4 x 4 and run left to right, then down, so 5 x 6 needs two across and two down, and what
        // sticks out is cut off.
        file.u16(color).zeros(6);
    }
    image_t expected({5, 6}, black);
    expected.fill({0, 0, 4, 4}, red);
    expected.fill({4, 0, 5, 4}, blue);
    expected.fill({0, 4, 4, 6}, white);
    EXPECT_EQ(gfx::decode_image(file.view()), expected);
}

TEST(Picture, DdsCubeHoldsTheLevelsOfEachFace) {
    os::bytes_t file = cube_file();
    const auto picture = gfx::decode_picture(file);
    ASSERT_TRUE(picture && picture->info.cube);
    EXPECT_EQ(picture->image(0, 5), image_t({2, 2}, gfx::argb(255, 50, 50, 50)));
    EXPECT_EQ(picture->image(1, 3), image_t({1, 1}, gfx::argb(255, 31, 31, 31)));

    // The lost byte is the small level of the last face. One missing level refuses the whole file,
    // even though the other faces are complete.
    file.pop_back();
    EXPECT_FALSE(gfx::decode_picture(file));
}

TEST(Picture, SurvivesDamagedFiles) {
    const image_t image = test::pattern_image({5, 3});
    for (const os::bytes_t& file :
         {cube_file(), block_file(D3DFMT_DXT5, 0), gfx::encode_image(image, picture_kind_t::dds),
          gfx::encode_image(image, picture_kind_t::bmp), gfx::encode_image(image, picture_kind_t::png),
          gfx::encode_image(image, picture_kind_t::jpeg)}) {
        test::feed_damaged(file, [](os::byte_view_t damaged) {
            // A damaged file may still decode. What is required then is that the image has the
            // size its own info announces.
            if (const auto picture = gfx::decode_picture(damaged)) {
                EXPECT_EQ(picture->image().size(), picture->info.size);
            }
        });
    }
}

TEST(Picture, RefusesEveryCutOfAWholePicture) {
    // A photograph-like picture: smooth shades under fine grain, with a translucent corner.
    image_t photo({48, 32});
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = (x * 7919 + y * 104729) % 23;
            // The largest sums are 47 * 4 + 22 = 210 for red and 31 * 7 + 22 = 239 for green, so
            // no channel passes 255.
            photo.at(x, y) = gfx::argb(x < 8 && y < 8 ? 0x80 : 0xff, x * 4 + grain, y * 7 + grain, 0x60 + grain);
        }
    }
    image_t opaque = photo;
    opaque.fill({0, 0, 8, 8}, black);
    // The first coded row is the bottom one, so row 1 is all white and the mixed row ends up on
    // top.
    const image_t run_length = [] {
        image_t image({4, 2}, black);
        image.fill({2, 0, 4, 1}, white);
        image.fill({0, 1, 4, 2}, white);
        return image;
    }();
    using namespace std::string_view_literals;
    const std::pair<os::bytes_t, image_t> wholes[] = {
        {gfx::encode_image(photo, picture_kind_t::png), photo},
        {palette_png("\xff\0"sv), image_t({3, 1}, {red, 0x0000ff00, blue})},
        {gfx::encode_image(opaque, picture_kind_t::jpeg), {}},
        {gfx::encode_image(opaque, picture_kind_t::bmp), opaque},
        {gfx::encode_image(photo, picture_kind_t::bmp), photo},
        {run_length_bmp(), run_length},
        {gfx::encode_image(photo, picture_kind_t::dds), photo},
    };
    for (const auto& [file, expected] : wholes) {
        const auto whole = gfx::decode_image(file);
        // The whole file must decode first, or the refusals below would prove nothing about the
        // cuts.
        ASSERT_TRUE(whole) << file.size();
        // The JPEG entry has an empty image because its pixels only come back approximately; it is
        // checked for decoding and for its cuts.
        if (!expected.empty()) {
            EXPECT_EQ(*whole, expected) << file.size();
        }
        for (std::size_t size = 0; size < file.size(); ++size) {
            EXPECT_FALSE(gfx::decode_picture(std::span(file).first(size))) << size << " of " << file.size();
        }
    }
}

TEST(Picture, RefusesAPngCutInsideAChunkAtOnce) {
    // The signature, a 1 x 1 header and a transparency chunk's header that claims six bytes: 41 bytes.
    using namespace std::string_view_literals;
    os::bytes_t file = png_file({{"IHDR", "\0\0\0\1\0\0\0\1\x08\2\0\0\0"sv}});
    const os::byte_view_t cut_chunk = os::as_bytes("\0\0\0\6tRNS"sv);
    // The signature and header chunk take 8 + 25 = 33 bytes, and these 8 bring the file to 41. It
    // ends before any of the claimed data.
    file.insert(file.end(), cut_chunk.begin(), cut_chunk.end());
    ASSERT_EQ(file.size(), 41u);
    EXPECT_FALSE(gfx::read_picture_info(file));
    EXPECT_FALSE(gfx::decode_picture(file));
}

TEST(Image, ScalesByAveragingAndInterpolating) {
    // Each new pixel covers one and a half old ones. The first is (0 + 0x30 / 2) / 1.5 = 0x10, the
    // second (0x30 / 2 + 0x90) / 1.5 = 0x70.
    EXPECT_EQ(image_t({3, 1}, {0xff000000, 0xff000030, 0xff000090}).scaled({2, 1}),
              image_t({2, 1}, {0xff000010, 0xff000070}));
    // The new centres fall at -0.25, 0.25, 0.75 and 1.25 between the old ones. The outer two are
    // held to the edge pixels, the inner two take a quarter and three quarters of 0x80.
    EXPECT_EQ(image_t({1, 2}, {0xff000000, 0xff000080}).scaled({1, 4}),
              image_t({1, 4}, {0xff000000, 0xff000020, 0xff000060, 0xff000080}));
}

} // namespace
