/*
 * Packs and unpacks blocks of memory as raw deflate streams with zlib. _CZip holds one stream, and
 * its mode decides both which zlib function flush runs and which end call reset owes. ByteToZip
 * and ZipToByte put the ZF header around such a stream or take it off, and each does its work in a
 * single Z_FINISH run, for which only Z_STREAM_END means success. A start call has to come before
 * flush.
 */
#include "foundation/files/zip.h"

#include "foundation/system/log.h"
#include "platform/os/file.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// A negative value tells zlib to leave out its header and checksum; 15 stands for a window of 32
// KiB. Packing and unpacking must agree on it.
constexpr int raw_window_bits = -15;
constexpr int memory_level = 8;

constexpr std::uint16_t blob_version = 1;
constexpr std::size_t blob_header_size = 12;
constexpr std::size_t blob_sizes_offset = 4;

// zlib counts in uInt, which can be narrower than size_t. A longer block is offered only in part,
// and the spans that flush shrinks still hold the rest.
uInt clamp_length(std::size_t length) {
    return static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
}

std::nullopt_t report_stream_error(const char* operation, int code) {
    DebugPrint("%s:_CZip::flush: error. %s(%d)", operation, ZlibCodeName(code), code);
    return std::nullopt;
}

/// A block that a blob's 32-bit sizes can describe.
std::optional<os::bytes_t> allocate(const char* operation, std::uint64_t size) {
    // A size beyond 32 bits falls through to the same log line and result as a failed allocation.
    try {
        if (size <= std::numeric_limits<std::uint32_t>::max()) {
            return os::bytes_t(size);
        }
    } catch (const std::bad_alloc&) {
    }
    DebugPrint("%s:LocalAlloc: error. %lu", operation, os::file_error_t::out_of_memory);
    return std::nullopt;
}

} // namespace

_CZip::_CZip() : stream_(std::make_unique<z_stream>()) {}

_CZip::~_CZip() {
    reset();
}

void _CZip::reset() {
    if (mode_ == mode_t::deflating) {
        deflateEnd(stream_.get());
    } else if (mode_ == mode_t::inflating) {
        inflateEnd(stream_.get());
    }
    // With the mode cleared, a second reset, such as the destructor's, ends nothing twice. The
    // stream is zeroed because the init calls read its allocator fields, where null selects zlib's
    // defaults.
    mode_ = mode_t::none;
    *stream_ = {};
}

int _CZip::start_deflate(int level) {
    reset();
    // The mode is set even if the init then fails. The next flush reaches zlib with a stream that
    // has no state and gets an error code, which is why ByteToZip and inflate_exactly can ignore
    // the result of the start.
    mode_ = mode_t::deflating;
    return deflateInit2(stream_.get(), level, Z_DEFLATED, raw_window_bits, memory_level, Z_DEFAULT_STRATEGY);
}

int _CZip::start_inflate() {
    reset();
    mode_ = mode_t::inflating;
    return inflateInit2(stream_.get(), raw_window_bits);
}

int _CZip::flush(int flush_value, os::byte_view_t& input, std::span<std::uint8_t>& output) {
    if (mode_ == mode_t::none) {
        return Z_ERRNO;
    }
    // zlib refuses a null output even when it has nothing to write.
    static std::uint8_t nowhere;
    const uInt offered = clamp_length(input.size());
    const uInt room = clamp_length(output.size());
    stream_->next_in = input.data();
    stream_->avail_in = offered;
    stream_->next_out = output.empty() ? &nowhere : output.data();
    stream_->avail_out = room;

    const int code = (mode_ == mode_t::deflating ? deflate : inflate)(stream_.get(), flush_value);
    // zlib leaves the unused count in avail_in and avail_out: of 100 bytes offered with 30 left,
    // 70 are cut from the front.
    input = input.subspan(offered - stream_->avail_in);
    output = output.subspan(room - stream_->avail_out);
    return code;
}

const char* ZlibCodeName(int code) {
    switch (code) {
    case Z_OK: return "Ok";
    case Z_STREAM_END: return "Stream end";
    case Z_NEED_DICT: return "Need dict";
    case Z_ERRNO: return "Errno";
    case Z_STREAM_ERROR: return "Stream error";
    case Z_DATA_ERROR: return "Data error";
    case Z_MEM_ERROR: return "Mem error";
    case Z_BUF_ERROR: return "Buf error";
    case Z_VERSION_ERROR: return "Version error";
    // zlib's errors are negative, so the sign still sorts an unlisted code.
    default: return code < 0 ? "Unknown error" : "Unknown ok";
    }
}

int inflate_exactly(os::byte_view_t packed, std::span<std::uint8_t> output) {
    _CZip zip;
    zip.start_inflate();
    const int code = zip.flush(Z_FINISH, packed, output);
    // A stream that ends early leaves room in the output and becomes a data error here. One that
    // is too long runs out of room, so zlib does not report its end.
    return code == Z_STREAM_END && !output.empty() ? Z_DATA_ERROR : code;
}

std::optional<os::bytes_t> ByteToZip(int level, os::byte_view_t bytes) {
    // More than deflate needs for bytes that do not compress at all.
    const auto room = static_cast<std::uint64_t>(static_cast<double>(bytes.size() + blob_header_size) * 1.001);
    // For 1000 bytes the room is 1012 * 1.001, cut to 1013; for none it is 12. The ZF header takes
    // no part of it, as it is written into a separate block below.
    std::optional<os::bytes_t> packed = allocate("ByteToZip", room);
    if (!packed) {
        return std::nullopt;
    }
    _CZip zip;
    zip.start_deflate(level);
    os::byte_view_t input = bytes;
    std::span<std::uint8_t> output = *packed;
    if (const int code = zip.flush(Z_FINISH, input, output); code != Z_STREAM_END) {
        return report_stream_error("ByteToZip", code);
    }
    // By now output is only the unused tail, so the difference is the packed size.
    packed->resize(room - output.size());

    os::byte_writer_t blob;
    blob.text("ZF").u16(blob_version);
    // Both casts keep the value: the room is at least the input's size, and allocate has refused a
    // room beyond 32 bits.
    blob.u32(static_cast<std::uint32_t>(bytes.size())).u32(static_cast<std::uint32_t>(packed->size()));
    return blob.bytes(*packed).take();
}

std::optional<os::bytes_t> ZipToByte(os::byte_view_t blob) {
    os::byte_reader_t reader(blob);
    reader.skip(blob_sizes_offset);
    const std::uint32_t size = reader.u32();
    const os::byte_view_t packed = reader.bytes(reader.u32());
    // One ok() after the last read covers the header and the packed bytes. The ratio test then
    // stops an absurd size before it is allocated: 10 packed bytes may claim up to 11351, while
    // 11352 / 1032 is 11 and is refused.
    if (!reader.ok() || !can_inflate_to(packed.size(), size)) {
        return report_stream_error("ZipToByte", Z_DATA_ERROR);
    }
    std::optional<os::bytes_t> bytes = allocate("ZipToByte", size);
    if (!bytes) {
        return std::nullopt;
    }
    if (const int code = inflate_exactly(packed, *bytes); code != Z_STREAM_END) {
        return report_stream_error("ZipToByte", code);
    }
    return bytes;
}
