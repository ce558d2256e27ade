/*
 * Turns one or two WAVE files into an unbroken run of sample bytes. find() measures a file by its
 * header alone; the file is opened at the first read(), which looks past the header and pads with
 * silence. next() draws on this in as many pieces as the count needs, moving position_ on and
 * changing files or starting again where one ends.
 */
#include "device/sound/music_source.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_lookup.h"

#include <algorithm>
#include <utility>

std::u16string music_successor_path(std::u16string_view path) {
    std::u16string successor(path);
    // A path with no dot, or whose last dot is its first character, has no character to raise and
    // comes back unchanged.
    if (const std::size_t dot = successor.rfind(u'.'); dot != std::u16string::npos && dot > 0) {
        ++successor[dot - 1];
    }
    return successor;
}

std::optional<music_file_t> music_file_t::find(std::u16string_view path) {
    const std::optional<wave_header_t> header = DirectSound::DecodeFileHeader(path);
    if (!header) {
        return std::nullopt;
    }
    // Half a frame at the end would swap the channels, or the bytes, at every repeat.
    const std::size_t frame_size = std::max<std::size_t>(header->format.block_align, 1);
    const std::size_t length = header->length / frame_size * frame_size;
    return length == 0 ? std::nullopt : std::optional(music_file_t(path, header->format, length));
}

void music_file_t::read(std::size_t position, std::span<std::uint8_t> out) {
    // Marked as opened before the attempt, so a file that fails to open is not tried again: its
    // size stays 0, and every read gives silence.
    if (!std::exchange(opened_, true)) {
        open();
    }
    std::ranges::fill(out.subspan(read_at(wave_header_size + position, out)), format_.silence());
}

void music_file_t::open() {
    FileFindResult found;
    if (!ResolveFilePath(path_, &found)) {
        return;
    }
    if (found.packed) {
        unpacked_ = LoadFile(path_).value_or(os::bytes_t());
        file_size_ = unpacked_.size();
    } else if (loose_.open(found.name, os::open_mode_t::read)) {
        file_size_ = loose_.size().value_or(0);
    }
}

std::size_t music_file_t::read_at(std::size_t offset, std::span<std::uint8_t> out) {
    if (offset >= file_size_) {
        return 0;
    }
    const std::size_t count = std::min(out.size(), file_size_ - offset);
    if (loose_.is_open()) {
        return loose_.read_at(offset, out.first(count)) ? count : 0;
    }
    std::ranges::copy(os::byte_view_t(unpacked_).subspan(offset, count), out.begin());
    return count;
}

music_source_t::music_source_t(music_file_t first, std::optional<music_file_t> second, music_mode_t mode,
                               std::size_t position)
    : file_(std::move(first)), second_(std::move(second)), mode_(mode), position_(position) {}

os::bytes_t music_source_t::next(std::size_t count) {
    os::bytes_t samples(count, file_.format().silence());
    for (std::span<std::uint8_t> rest = samples; !rest.empty();) {
        if (position_ == file_.length()) {
            // The position stays at the end, so later calls give silence as well.
            if (mode_ == music_mode_t::once) {
                break;
            }
            // second_ is emptied as it is used, so the next end finds none and the same file
            // starts again.
            if (second_) {
                file_ = *std::exchange(second_, std::nullopt);
            }
            position_ = 0;
        }
        const std::size_t taken = std::min(rest.size(), file_.length() - position_);
        file_.read(position_, rest.first(taken));
        position_ += taken;
        rest = rest.subspan(taken);
    }
    return samples;
}
