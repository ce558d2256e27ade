/*
 * Decodes an Ogg Vorbis file held in memory through vorbisfile. The library reads by way of
 * callbacks that move a position over the caller's bytes. Once the stream is open, samples are
 * collected in its starting format until the end, an error, a change of format or the byte limit.
 * A failure to open gives an error code, while an opened stream gives a sound, which may be empty.
 */
#include "platform/audio/codecs.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace audio {
namespace {

/// A file in memory, as the library's callbacks see it.
struct memory_source_t {
    // A view, not a copy: the caller's memory must stay valid while the stream is open.
    os::byte_view_t bytes;
    std::size_t position = 0;
};

std::size_t read_source(void* out, std::size_t item_size, std::size_t count, void* opaque) {
    auto& source = *static_cast<memory_source_t*>(opaque);
    const os::byte_view_t rest = source.bytes.subspan(source.position);
    // Counts whole items, as fread() does: with 10 bytes left and items of 4, two are copied and
    // the position moves by 8. The zero test avoids a division by zero.
    count = item_size == 0 ? 0 : std::min(count, rest.size() / item_size);
    std::ranges::copy(rest.first(count * item_size), static_cast<std::uint8_t*>(out));
    source.position += count * item_size;
    return count;
}

int seek_source(void* opaque, ogg_int64_t offset, int origin) {
    auto& source = *static_cast<memory_source_t*>(opaque);
    const std::size_t base = origin == SEEK_CUR ? source.position : origin == SEEK_END ? source.bytes.size() : 0;
    const ogg_int64_t target = static_cast<ogg_int64_t>(base) + offset;
    if (target < 0) {
        return -1;
    }
    // A target past the end is pulled back to the end and counts as success. This keeps the
    // position within the bytes, which subspan() in read_source() relies on.
    source.position = std::min(static_cast<std::size_t>(target), source.bytes.size());
    return 0;
}

long tell_source(void* opaque) {
    return static_cast<long>(static_cast<memory_source_t*>(opaque)->position);
}

vorbis_error_t error_of(int result) {
    switch (result) {
    case OV_EVERSION: return vorbis_error_t::version;
    case OV_EBADHEADER: return vorbis_error_t::bad_header;
    case OV_ENOTVORBIS: return vorbis_error_t::not_vorbis;
    case OV_EFAULT: return vorbis_error_t::fault;
    case OV_EREAD: return vorbis_error_t::read;
    case OV_EIMPL: return vorbis_error_t::unsupported;
    default: return vorbis_error_t::invalid;
    }
}

format_t current_format(OggVorbis_File& stream) {
    // -1 asks for the section being decoded now, so the answer can change after a read in a
    // chained file.
    const vorbis_info& info = *ov_info(&stream, -1);
    return make_format(static_cast<std::uint16_t>(info.channels), static_cast<std::uint32_t>(info.rate), 16);
}

/// The length that a file states may be false, so the block grows with what is really decoded.
pcm_t read_samples(OggVorbis_File& stream, std::size_t byte_limit) {
    constexpr int little_endian = 0;
    constexpr int word_size = 2;
    constexpr int is_signed = 1;
    pcm_t sound{current_format(stream), {}};
    std::array<char, 8192> block;
    while (sound.samples.size() < byte_limit) {
        int section = 0;
        const long count = ov_read(&stream, block.data(), block.size(), little_endian, word_size, is_signed, &section);
        // Zero is the end and a negative count an error. The format is compared after the read,
        // because the read itself may enter a new section; that block is then dropped.
        if (count <= 0 || current_format(stream) != sound.format) {
            break;
        }
        // With a limit of 10000 and 8192 bytes held, a count of 4096 is cut to 1808.
        const std::size_t wanted = std::min(static_cast<std::size_t>(count), byte_limit - sound.samples.size());
        sound.samples.insert(sound.samples.end(), block.data(), block.data() + wanted);
    }
    return sound;
}

} // namespace

std::variant<pcm_t, vorbis_error_t> decode_vorbis(os::byte_view_t file, std::size_t byte_limit) {
    memory_source_t source{file};
    OggVorbis_File stream{};
    // There is no close callback, as the memory belongs to the caller.
    const ov_callbacks callbacks{read_source, seek_source, nullptr, tell_source};
    if (const int result = ov_open_callbacks(&source, &stream, nullptr, 0, callbacks); result != 0) {
        return error_of(result);
    }
    // Made after opening has worked, since the library cleans up a failed opening itself. The
    // stream and its source are declared earlier and so outlive this guard.
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> opened(&stream, ov_clear);
    return read_samples(stream, byte_limit);
}

} // namespace audio
