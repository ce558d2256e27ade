/*
 * Writes the given files into a temporary archive and mounts it, so that a benchmark can supply
 * the game's data itself.
 */
#pragma once

#include "content/archive_writer.h"
#include "foundation/files/archives.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"

#include <stdexcept>
#include <vector>

namespace bench {

/// Mounts the files as the only archive while it lives.
class mounted_archive_t {
public:
    explicit mounted_archive_t(const std::vector<content::archive_file_t>& files) {
        os::file_t file;
        // Each step needs the one before it. The list must not be empty, since finding its first
        // file is the proof that the mount worked.
        const bool mounted = file.open_temporary(os::temp_folder()) && file.write(content::write_archive(files)) &&
                             MountPakFiles(file.path()) && PakFind(files.front().path);
        // Done before the result is looked at, so a failure leaves no file behind.
        os::remove_file(file.path());
        if (!mounted) {
            throw std::runtime_error("cannot make an archive in the temporary folder");
        }
    }
    mounted_archive_t(const mounted_archive_t&) = delete;
    mounted_archive_t& operator=(const mounted_archive_t&) = delete;
    ~mounted_archive_t() { UnmountPakFiles(); }
};

} // namespace bench
