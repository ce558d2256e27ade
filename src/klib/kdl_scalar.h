#pragma once

#include "klib/kdl_format.h"
#include "platform/os/byte_io.h"

#include <cstdint>
#include <optional>

/// The parts of one scalar. Each function takes the bytes from its tag to the end of the document.
namespace velmora::kdl_detail {

/// The number after the tag, zero-extended. Nothing when it is cut off or too wide.
[[nodiscard]] inline std::optional<std::uint64_t> number_of(os::byte_view_t scalar) {
    os::byte_reader_t reader(scalar);
    std::uint64_t number = 0;
    switch (width_of(reader.u8())) {
    case kdl_width_t::none: break;
    case kdl_width_t::one: number = reader.u8(); break;
    case kdl_width_t::two: number = reader.u16(); break;
    case kdl_width_t::four: number = reader.u32(); break;
    case kdl_width_t::eight: number = reader.u64(); break;
    default: reader.fail(); break;
    }
    return reader.ok() ? std::optional(number) : std::nullopt;
}

/// The bytes of an inline string or a binary block. Nothing when they run past the end.
[[nodiscard]] inline std::optional<os::byte_view_t> data_of(os::byte_view_t scalar) {
    const std::optional<std::uint64_t> length = number_of(scalar);
    if (!length) {
        return std::nullopt;
    }
    const os::byte_view_t rest = scalar.subspan(1 + byte_count(width_of(scalar.front())));
    return *length <= rest.size() ? std::optional(rest.first(*length)) : std::nullopt;
}

} // namespace velmora::kdl_detail
