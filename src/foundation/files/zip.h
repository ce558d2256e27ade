#pragma once

#include "platform/os/byte_io.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

struct z_stream_s;

inline constexpr int default_zip_level = -1;

/// One raw deflate stream: no header and no checksum. Results are zlib's codes.
class _CZip {
public:
    _CZip();
    ~_CZip();

    int start_deflate(int level);
    int start_inflate();
    /// Ends the current stream.
    void reset();

    /// One run of the stream, with zlib's flush value. Both spans shrink by what was used.
    int flush(int flush_value, os::byte_view_t& input, std::span<std::uint8_t>& output);

private:
    enum class mode_t { none, deflating, inflating };

    mode_t mode_ = mode_t::none;
    std::unique_ptr<z_stream_s> stream_;
};

[[nodiscard]] const char* ZlibCodeName(int code);

/// Unpacks a whole stream. The code is Z_STREAM_END only when the stream ends just as the output is full.
[[nodiscard]] int inflate_exactly(os::byte_view_t packed, std::span<std::uint8_t> output);

/// Whether a stream of this size can unpack to that size at all. Ask before a size from a file is allocated.
[[nodiscard]] constexpr bool can_inflate_to(std::uint64_t packed_size, std::uint64_t unpacked_size) {
    constexpr std::uint64_t best_ratio = 1032;
    return unpacked_size / best_ratio <= packed_size;
}

// A ZF blob is "ZF", the version 1 (16 bits), the unpacked and the packed size (32 bits each), and a raw deflate
// stream. Failures are logged.

[[nodiscard]] std::optional<os::bytes_t> ByteToZip(int level, os::byte_view_t bytes);
/// The magic and the version are not looked at. Bytes after the stream are ignored.
[[nodiscard]] std::optional<os::bytes_t> ZipToByte(os::byte_view_t blob);
