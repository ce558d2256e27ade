/*
 * Blobs are packed and unpacked to fix their byte layout, their round trip and the complaints
 * about bad ones. A handmade blob with adjustable header fields serves both as the expected output
 * and as the source of broken input. Damaged variants of a real blob then check that unpacking
 * copes with arbitrary bytes.
 */
#include "foundation/files/zip.h"

#include "foundation/support/log_capture.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace {

/// A blob of one stored block that holds "hi".
os::bytes_t blob(std::uint32_t size = 2, std::uint32_t packed_size = 7, std::uint8_t block_type = 1) {
    // The packed size of 7 is one byte of block type, two lengths of two bytes and "hi". A stored
    // block repeats its length inverted, so 2 is followed by 0xfffd.
    return os::byte_writer_t()
        .text("ZF")
        .u16(1)
        .u32(size)
        .u32(packed_size)
        .u8(block_type)
        .u16(2)
        .u16(0xfffd)
        .text("hi")
        .take();
}

TEST(ZipBlob, HasTheDocumentedLayoutAndAnyMagic) {
    EXPECT_EQ(ByteToZip(0, os::as_bytes("hi")), blob());
    os::bytes_t foreign = blob();
    // Overwrites a letter and a byte of the number after the letters; unpacking must ignore both.
    foreign[0] = foreign[2] = 'X';
    EXPECT_EQ(os::as_text(*ZipToByte(foreign)), "hi");
}

TEST(ZipBlob, CarriesNothingNoiseAndTheMostCompressibleBytes) {
    os::bytes_t noise(200'000);
    // The generator has its default seed, so the noise is the same on every run.
    std::ranges::generate(noise, std::mt19937());
    for (const os::bytes_t& bytes : {os::bytes_t(), os::bytes_t(1, 200), noise, os::bytes_t(8 << 20)}) {
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
        EXPECT_TRUE(ZipToByte(ByteToZip(default_zip_level, bytes).value()) == bytes);
    }
}

TEST(ZipBlob, RefusesWrongSizesAndBrokenStreams) {
    test::log_capture_t log;
    // Claiming 3 bytes for "hi" is a data error, while claiming 1 leaves too little room. Block
    // type 0 lacks the final bit, so the stream never ends; 7 is a final block of the reserved
    // kind.
    const std::pair<os::bytes_t, std::string> cases[] = {
        {blob(0xffffffff), "Data error(-3)"}, {blob(3), "Data error(-3)"},   {blob(1), "Buf error(-5)"},
        {blob(2, 8), "Data error(-3)"},       {blob(2, 6), "Buf error(-5)"}, {blob(2, 7, 0), "Buf error(-5)"},
        {blob(2, 7, 7), "Data error(-3)"}};
    for (const auto& [bytes, complaint] : cases) {
        EXPECT_EQ(ZipToByte(bytes), std::nullopt);
        EXPECT_EQ(log.take(), "ZipToByte:_CZip::flush: error. " + complaint + "\n");
    }
    // Damage may go unnoticed or be refused, so the result is dropped.
    test::feed_damaged(*ByteToZip(default_zip_level, os::as_bytes("to be or not to be, or not to be")),
                       [](os::byte_view_t bytes) { std::ignore = ZipToByte(bytes); });
}

} // namespace
