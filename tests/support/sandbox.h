#pragma once

#include "platform/os/byte_io.h"

#include <filesystem>
#include <string_view>

/// Every test runs in a temporary folder of its own, with no display, sound card or desktop session.
/// $HOME, $TMPDIR and $FOLGRIN_GAME_DIR point into that folder, and it is removed when the test ends.
namespace test {

[[nodiscard]] std::filesystem::path home_folder();
[[nodiscard]] std::filesystem::path game_folder();

/// Writes a file behind the game's back, making its folders.
void write_file(const std::filesystem::path& path, os::byte_view_t bytes);
void write_file(const std::filesystem::path& path, std::string_view text);
/// A file's bytes; none when it is missing.
[[nodiscard]] os::bytes_t read_file(const std::filesystem::path& path);

} // namespace test
