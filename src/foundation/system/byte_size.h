#pragma once

#include <cstdint>
#include <string>

/// A size in its largest unit, such as "1023byte", "1KB" or "1.50MB". Decimals are cut, not rounded.
[[nodiscard]] std::string FormatByteSize(bool negative, std::uint64_t magnitude);
[[nodiscard]] std::string FormatByteSizeU64(std::uint64_t size);
[[nodiscard]] std::string FormatByteSizeI64(std::int64_t size);
