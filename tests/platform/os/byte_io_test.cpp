/*
 * Checks the byte layout that the writer produces and the reader expects: little-endian numbers,
 * text fields of fixed size, and an error that sticks.
 */
#include "platform/os/byte_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

TEST(ByteIo, WritesLittleEndianFieldsAndPadsOrCutsTexts) {
    os::byte_writer_t writer;
    writer.u16(0).f32(1.0f).fixed_text("abc", 2).fixed_wide_text(u"x", 2);
    // Fills in the placeholder at offset 0 without moving the rest: -2 is 0xfffe, stored as fe ff.
    writer.patch<std::int16_t>(0, -2);
    EXPECT_THAT(writer.take(), ElementsAre(0xfe, 0xff, 0, 0, 0x80, 0x3f, 'a', 'b', 'x', 0, 0, 0));
}

TEST(ByteIo, ReadsTextFieldsWithOrWithoutTheirNul) {
    const os::bytes_t bytes{'a', 0, 'z', 'b', 'c', 'd', 0, 0, 0};
    os::byte_reader_t reader(bytes);
    // The text ends at the NUL, yet all three bytes are consumed, so the 'z' is skipped.
    EXPECT_EQ(reader.fixed_text(3), "a");
    EXPECT_EQ(reader.fixed_text(2), "bc");
    EXPECT_TRUE(reader.fixed_wide_text(2) == u"d");
    EXPECT_TRUE(reader.ok() && reader.at_end());
}

TEST(ByteIo, StaysFailedAfterReadingPastTheEnd) {
    const os::bytes_t bytes{1, 2, 3};
    os::byte_reader_t reader(bytes);
    EXPECT_EQ(reader.u32(), 0u);
    // Going back does not clear the failure: the next read gives 0 although the first byte is 1.
    reader.seek(0);
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_FALSE(reader.ok());
    EXPECT_FALSE(os::byte_reader_t(bytes).expect(SIZE_MAX / 2 + 1, 2)) << "the product wraps to 0";
}

} // namespace
