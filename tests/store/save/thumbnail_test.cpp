/*
 * Checks the thumbnail files byte by byte, their behaviour on damage, the picture size for the
 * screen and the one-line slot title. The file is an ordinary bitmap with a checksummed record
 * between header and pixels, so writer and reader are tested against bytes put together by hand.
 */
#include "device/d3d/texture.h"
#include "device/support/device_fixture.h"
#include "platform/os/file.h"
#include "store/save/slot_title.h"
#include "store/save/thumbnail.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace velmora::data {
namespace {

class Thumbnail : public test::device_fixture_t {};

TEST_F(Thumbnail, IsABitmapWithTheRecordBeforeItsPixels) {
    D3DTexture snapshot;
    ASSERT_TRUE(SUCCEEDED(snapshot.Create({4, 1}, 0, D3DFMT_A8R8G8B8)));
    snapshot.surface().fill(0x40102030);
    ASSERT_TRUE(write_thumbnail(12, &snapshot, true, u"Inn"));

    os::byte_writer_t expected;
    // The fields before the title take 20 bytes, "Inn" 6 and the zeros 102, which makes 128. The
    // checksum covers these and brings the record to the 132 bytes it states.
    expected.text("QVSS").u32(132).u32(3).u32(12).u32(1).wide_text(u"Inn").zeros(102);
    expected.u32(crc32(0, expected.view().data(), 128));
    for (int pixel = 0; pixel < 4; ++pixel) {
        // Pixels are stored as blue, green, red without the alpha 0x40, so reading gives 0xff.
        // Four pixels fill 12 bytes, a multiple of four, and the row needs no padding.
        expected.u8(0x30).u8(0x20).u8(0x10);
    }
    const os::bytes_t file = os::read_file(thumbnail_path(12)).value();
    EXPECT_EQ(os::bytes_t(file.begin() + 54, file.end()), expected.take());
    // The pixel offset in the bitmap header must skip the record as well as the usual 54 bytes.
    EXPECT_EQ(file[10], 54 + 132);

    const thumbnail_t read = read_thumbnail_file(thumbnail_path(12)).value();
    EXPECT_EQ(read.record, (thumbnail_record_t{12, true, u"Inn"}));
    EXPECT_EQ(read.picture, gfx::image_t({4, 1}, 0xff102030));

    // Without a snapshot the call fails and also removes the old picture.
    EXPECT_FALSE(write_thumbnail(12, nullptr, false, u"Inn"));
    EXPECT_FALSE(os::file_exists(thumbnail_path(12)));
}

TEST_F(Thumbnail, CutsALongTitleBetweenCharactersAndBearsDamage) {
    const std::u16string path = thumbnail_path(0);
    const std::u16string start(51, u'a');
    // The last character takes two UTF-16 units; it is dropped whole, not cut in half.
    ASSERT_TRUE(write_thumbnail_file(path, {0, false, start + u"\U00020bb7"}, gfx::image_t({2, 2})));
    EXPECT_EQ(read_thumbnail_file(path).value().record.title, start);

    test::feed_damaged(os::read_file(path).value(), [&](os::byte_view_t damaged) {
        ASSERT_TRUE(os::write_file_atomically(path, damaged));
        const bool reads = read_thumbnail_file(path).has_value();
        // A damaged file may be unreadable, but one that still reads must also take a new slot
        // number.
        EXPECT_TRUE(patch_thumbnail_slot(path, 1, 0) || !reads);
    });
}

TEST(ThumbnailSize, FitsTheShapeOfTheScreen) {
    // The longer side is cut to 16:9: 1280 * 9 / 16 is 720, and 400 * 16 / 9 is 711 after rounding
    // down.
    EXPECT_EQ(fit_to_screen_aspect({1280, 1000}), (math::extent_t{1280, 720}));
    EXPECT_EQ(fit_to_screen_aspect({1000, 400}), (math::extent_t{711, 400}));
}

TEST(SlotTitle, IsOnePlainLine) {
    // Of {text/reading} the text stays, and bracketed codes and line breaks go. An unclosed "["
    // drops the rest, while signs outside markup are kept.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"{Kan/kan}ji[ffff40]red[]\r\nline", u"Kanjiredline"},
        {u"a{b/c", u"ab"},
        {u"a{bc", u"abc"},
        {u"a[bc", u"a"},
        {u"1/2 }]", u"1/2 }]"},
    };
    for (const auto& [title, line] : cases) {
        EXPECT_EQ(slot_title_text(title), line);
    }
}

} // namespace
} // namespace velmora::data
