#pragma once

#include "platform/audio/pcm.h"
#include "platform/os/byte_io.h"
#include "platform/os/file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Scripts give these as numbers. Any other number loops.
enum class music_mode_t : std::uint32_t {
    once = 0,
    loop = 1,
    /// The file plays once, and then its successor loops: "bgm03b.wav" after "bgm03a.wav".
    /// Without a successor, the file itself loops.
    intro_then_loop = 2,
};

/// The path with the character before the last dot increased by one.
[[nodiscard]] std::u16string music_successor_path(std::u16string_view path);

/// The samples of one WAVE file. A loose file is read bit by bit; a packed one is unpacked whole on the first read.
class music_file_t {
public:
    /// Reads only the header. None when that promises no samples.
    [[nodiscard]] static std::optional<music_file_t> find(std::u16string_view path);

    [[nodiscard]] const audio::format_t& format() const { return format_; }
    /// In bytes, whole frames, never 0.
    [[nodiscard]] std::size_t length() const { return length_; }

    /// What the file does not hold, or cannot be read, comes out as silence.
    void read(std::size_t position, std::span<std::uint8_t> out);

private:
    music_file_t(std::u16string_view path, const audio::format_t& format, std::size_t length)
        : path_(path), format_(format), length_(length) {}

    void open();
    /// How many bytes it got.
    std::size_t read_at(std::size_t offset, std::span<std::uint8_t> out);

    std::u16string path_;
    audio::format_t format_;
    std::size_t length_;

    bool opened_ = false;
    std::size_t file_size_ = 0;
    os::file_t loose_;
    os::bytes_t unpacked_;
};

/// The endless run of samples that a piece makes in its mode. After a piece that plays once comes silence.
class music_source_t {
public:
    /// Goes on from a position in the first file.
    music_source_t(music_file_t first, std::optional<music_file_t> second, music_mode_t mode, std::size_t position);

    [[nodiscard]] os::bytes_t next(std::size_t count);

private:
    music_file_t file_;
    std::optional<music_file_t> second_;
    music_mode_t mode_;
    std::size_t position_;
};
