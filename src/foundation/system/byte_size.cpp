#include "foundation/system/byte_size.h"

#include "platform/os/format.h"

#include <array>

std::string FormatByteSize(bool negative, std::uint64_t magnitude) {
    static constexpr std::array units = {"byte", "KB", "MB", "GB", "TB", "PB", "EB"};
    constexpr std::size_t first_unit_with_decimals = 2;
    constexpr std::uint64_t step = 1024;

    std::size_t unit = 0;
    std::uint64_t rest = 0;
    for (; magnitude >= step && unit + 1 < units.size(); ++unit) {
        rest = magnitude % step;
        magnitude /= step;
    }
    const std::string sign = negative ? "-" : "";
    if (unit < first_unit_with_decimals) {
        return sign + os::format("%llu%s", magnitude, units[unit]);
    }
    return sign + os::format("%llu.%02llu%s", magnitude, rest * 100 / step, units[unit]);
}

std::string FormatByteSizeU64(std::uint64_t size) {
    return FormatByteSize(false, size);
}

std::string FormatByteSizeI64(std::int64_t size) {
    const auto bits = static_cast<std::uint64_t>(size);
    return FormatByteSize(size < 0, size < 0 ? 0 - bits : bits);
}
