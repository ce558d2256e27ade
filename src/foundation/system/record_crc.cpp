/*
 * Hands the whole record to zlib, starting from checksum zero.
 */
#include "foundation/system/record_crc.h"

#include <zlib.h>

std::uint32_t crc32_of_record(std::span<const std::uint8_t, 128> record) {
    return static_cast<std::uint32_t>(crc32_z(0, record.data(), record.size()));
}
