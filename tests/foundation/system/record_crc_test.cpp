/*
 * Checks the CRC-32 of a 128-byte record holding 0 to 127.
 */
#include "foundation/system/record_crc.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

TEST(RecordCrc, IsTheStandardChecksum) {
    std::array<std::uint8_t, 128> record;
    std::iota(record.begin(), record.end(), 0);
    EXPECT_EQ(crc32_of_record(record), 0x24650d57u);
}
