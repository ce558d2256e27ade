/*
 * Rebuilds a compressed body by inflating its blocks one after another onto the end of one buffer.
 * inflate_body reads the sizes and checks the signatures, while append_block uses the output so
 * far as the dictionary, so blocks must be taken in file order.
 */
#include "platform/xfile/compression.h"

#include "platform/xfile/error.h"

#include <algorithm>
#include <zlib.h>

namespace xfile {

namespace {

constexpr std::size_t header_size = 16;
constexpr std::size_t window_size = 32768;
constexpr std::string_view block_signature = "CK";

/// Each block is a raw deflate stream of its own, which may refer back into the blocks before it.
bool append_block(os::byte_view_t deflated, std::size_t size, os::bytes_t& body) {
    z_stream stream{};
    // Negative window bits tell zlib to expect no header or checksum around the data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    const std::size_t start = body.size();
    // Resizing may move the buffer, so pointers into it are taken only afterwards.
    body.resize(start + size);
    if (const std::size_t history = std::min(start, window_size); history > 0) {
        inflateSetDictionary(&stream, body.data() + start - history, static_cast<uInt>(history));
    }
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = body.data() + start;
    stream.avail_out = static_cast<uInt>(size);
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    inflateEnd(&stream);
    return (status == Z_OK || status == Z_STREAM_END) && stream.avail_out == 0;
}

} // namespace

os::bytes_t inflate_body(os::byte_view_t compressed) {
    os::byte_reader_t reader(compressed);
    const std::size_t whole_size = reader.u32();
    os::bytes_t body;
    // The whole size counts the 16 header bytes too: 40016 calls for blocks of 40000 bytes in all,
    // such as 32768 and 7232.
    while (reader.ok() && header_size + body.size() < whole_size) {
        const std::size_t size = reader.u16();
        const os::byte_view_t block = reader.bytes(reader.u16());
        if (!os::as_text(block).starts_with(block_signature) ||
            !append_block(block.subspan(block_signature.size()), size, body)) {
            reader.fail();
        }
    }
    if (!reader.ok()) {
        throw error_t(D3DXFERR_BADFILE, "a compressed block is damaged");
    }
    return body;
}

} // namespace xfile
