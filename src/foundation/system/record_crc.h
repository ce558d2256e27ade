#pragma once

#include <cstdint>
#include <span>

/// The standard CRC-32 of one of the 128-byte records in save files.
[[nodiscard]] std::uint32_t crc32_of_record(std::span<const std::uint8_t, 128> record);
