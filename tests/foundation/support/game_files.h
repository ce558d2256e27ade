#pragma once

#include "content/archive_writer.h"
#include "platform/os/byte_io.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Points the file layer at the test's sandbox while it lives: the program folder is game_folder(), the language is the
/// default one, and no archive is mounted. Make it the first member of a test's fixture.
class game_files_t {
public:
    game_files_t();
    ~game_files_t();
    game_files_t(const game_files_t&) = delete;
    game_files_t& operator=(const game_files_t&) = delete;

    /// Puts a loose file into the program folder. The path is relative, with slashes or backslashes.
    void write(std::string_view path, os::byte_view_t bytes) const;
    void write(std::string_view path, std::string_view text) const;

    /// Puts an archive into the program folder, and mounts all archives there afresh.
    void pack(std::string_view name, const std::vector<content::archive_file_t>& files) const;
    /// The result is that of MountPakFiles.
    bool mount() const;

    /// Where the game writes its saves, log and screenshots.
    [[nodiscard]] std::filesystem::path write_folder() const;
};

/// A text file for game_files_t::pack().
[[nodiscard]] content::archive_file_t packed_text(std::u16string path, std::string_view text, std::uint64_t time = 0);

/// What LoadFile gives for a path, as text; "(none)" when it fails.
[[nodiscard]] std::string loaded_text(std::u16string_view path, std::size_t limit = 0);

} // namespace test
