#pragma once

#include "platform/audio/pcm.h"

#include <cstddef>
#include <variant>

/// Decoders of compressed sound held in memory. They give 16-bit samples, at most byte_limit bytes of them.
/// Damage in the middle of a stream, or a change of format there, ends it with what has been decoded.
namespace audio {

enum class vorbis_error_t { version, bad_header, not_vorbis, fault, read, unsupported, invalid };

[[nodiscard]] std::variant<pcm_t, vorbis_error_t> decode_vorbis(os::byte_view_t file,
                                                                std::size_t byte_limit = max_sound_bytes);

enum class mpeg_error_t {
    /// The library would not start.
    no_decoder,
    /// The stream does not start with a valid frame header, or holds no whole frame.
    bad_stream,
};

/// MPEG-1, 2 and 2.5 audio of any layer, from its first frame on.
[[nodiscard]] std::variant<pcm_t, mpeg_error_t> decode_mpeg(os::byte_view_t frames,
                                                            std::size_t byte_limit = max_sound_bytes);

} // namespace audio
