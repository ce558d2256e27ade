#pragma once

#include "platform/audio/pcm.h"

#include <cstdint>
#include <optional>
#include <string_view>

/// Turns the bytes of a sound file into samples. The kind of file is told by its first bytes: Ogg Vorbis, MPEG audio,
/// or else WAVE with the plain 44-byte header. The name is the game path of the file, for messages only.

inline constexpr std::uint32_t wave_header_size = 44;

struct wave_header_t {
    audio::format_t format;
    /// The bytes of samples that the header claims. The file may hold fewer.
    std::uint32_t length = 0;
};

/// None when there are no samples to be had.
///
/// With a requested length, the result has exactly that many bytes, cut or filled up with silence.
[[nodiscard]] std::optional<audio::pcm_t> DecodeSound(os::byte_view_t file, std::u16string_view name,
                                                      std::uint32_t requested_length = 0);

/// From the first 44 bytes of a file. Only WAVE files tell their length there; others give none.
[[nodiscard]] std::optional<wave_header_t> DecodeSoundHeader(os::byte_view_t file, std::u16string_view name);

/// Multiplies 8- and 16-bit samples, truncating and clipping. Other sizes stay as they are.
void AmplifySound(audio::pcm_t& sound, float gain);
