#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/file_time.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Files on the disk, named by game paths (path.h). Any thread may call.
namespace os {

/// Why an operation failed. The numbers appear in the log.
enum class file_error_t : std::uint32_t {
    none = 0,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    not_open = 6,
    out_of_memory = 8,
    write_protected = 19,
    general_failure = 31,
    end_of_file = 38,
    already_exists = 80,
    invalid_parameter = 87,
    disk_full = 112,
    invalid_name = 123,
    name_too_long = 206,
    device_error = 1117,
};

/// The outcome of an operation without a value: true on success.
struct file_status_t {
    file_error_t error = file_error_t::none;

    explicit operator bool() const { return error == file_error_t::none; }
    /// The error's number, for the log.
    [[nodiscard]] std::uint32_t code() const { return static_cast<std::uint32_t>(error); }
};

enum class open_mode_t {
    read,
    create,     ///< for writing; an existing file is emptied
    create_new, ///< for writing; fails when the file exists
    append,     ///< for writing at the end; a missing file is made
};

/// An open file. It is closed when the object ends.
class file_t {
public:
    file_t() = default;
    file_t(file_t&& other) noexcept;
    file_t& operator=(file_t&& other) noexcept;
    ~file_t();

    /// Closes the file held so far, and opens another. Opening for writing makes missing folders.
    [[nodiscard]] bool open(std::u16string_view path, open_mode_t mode);
    /// Makes an empty file under a fresh name in the folder, which is made when missing, and opens it for writing.
    [[nodiscard]] bool open_temporary(std::u16string_view folder);

    [[nodiscard]] bool is_open() const { return descriptor_ >= 0; }
    [[nodiscard]] const std::u16string& path() const { return path_; }
    /// The latest failure since the file was opened. Later successes do not clear it.
    [[nodiscard]] file_status_t status() const { return status_; }

    [[nodiscard]] std::optional<std::uint64_t> size();
    bool seek(std::uint64_t offset);
    /// Fills the whole buffer from the current position, or fails.
    [[nodiscard]] bool read(std::span<std::uint8_t> buffer);
    /// The same from an offset. It changes nothing here, so several threads may read one file.
    [[nodiscard]] file_status_t read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
    /// Writes all the bytes, or fails.
    bool write(byte_view_t bytes);
    /// Returns when all that was written is on the disk.
    bool flush();
    /// Some file systems report a failed write only here.
    bool close();

private:
    bool record(file_status_t status);
    /// A temporary file is this process's while an object names it, open or closed.
    void forget_temporary();

    int descriptor_ = -1;
    std::u16string path_;
    file_status_t status_;
    bool temporary_ = false;
};

struct file_info_t {
    std::u16string name; ///< the last component, as it is spelt on the disk
    std::uint64_t size = 0;
    file_time_t write_time;
    bool is_folder = false;

    [[nodiscard]] bool is_hidden() const { return name.starts_with(u'.'); }
};

/// The system's path for a game path. Each component that exists is spelt as on the disk, an exact match first;
/// the rest stay as given. Empty for a path that can name no file here.
[[nodiscard]] std::string resolve_path(std::u16string_view path);

/// Facts about a file or folder; nothing when there is none.
[[nodiscard]] std::optional<file_info_t> file_info(std::u16string_view path);
/// False for a folder.
[[nodiscard]] bool file_exists(std::u16string_view path);
[[nodiscard]] bool folder_exists(std::u16string_view path);
/// The files and folders that match a path with wildcards in its last component, sorted by upper-case name.
[[nodiscard]] std::vector<file_info_t> find_files(std::u16string_view pattern);

/// Removes the temporary files that atomic writes stopped on the way have left in the folder; those that this process
/// is writing stay. Returns how many went.
int remove_left_temporaries(std::u16string_view folder);

/// Makes a folder and its missing parents. One that exists already is a success.
file_status_t make_folders(std::u16string_view folder);
file_status_t remove_file(std::u16string_view path);
file_status_t set_write_time(std::u16string_view path, file_time_t time);
/// Moves a file over another in one step. With flush, the move is on the disk on return.
[[nodiscard]] file_status_t replace_file(std::u16string_view from, std::u16string_view to, bool flush);

/// A whole file, or its first limit bytes when limit is not 0. The reason for a failure goes to status.
[[nodiscard]] std::optional<bytes_t> read_file(std::u16string_view path, std::size_t limit = 0,
                                               file_status_t* status = nullptr);
/// Writes through a temporary file, flushed, and makes missing folders. A failure leaves the old file as it was.
[[nodiscard]] file_status_t write_file_atomically(std::u16string_view path, byte_view_t bytes);
/// Copies in the same safe way. The copy has the source's write time.
[[nodiscard]] file_status_t copy_file(std::u16string_view from, std::u16string_view to);

} // namespace os
