#pragma once

#include "foundation/files/find_result.h"
#include "platform/os/byte_io.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The mounted .pak archives, seen as one tree below the program folder. docs/files.md has the format.

/// An archive that could not be mounted.
struct pak_failure_t {
    std::u16string path;
    std::string reason; ///< UTF-8.
};

/// Mounts the archives that match a pattern, in the order of their names, and starts indexing them on another thread.
/// A damaged archive is logged and left out, and added to `left_out` when that is given. False when none matched or
/// one was left out.
bool MountPakFiles(std::u16string_view pattern, std::vector<pak_failure_t>* left_out = nullptr);
/// Forgets all archives. A read that is under way ends normally.
void UnmountPakFiles();

/// Whether indexing has ended. A lookup made before that waits for it. Under a manual clock this waits for the end
/// too, and is always true.
[[nodiscard]] bool PakReady();

/// A file or folder in the archives. With wildcards in the last component, the first match by name.
[[nodiscard]] std::optional<FileFindResult> PakFind(std::u16string_view path);
/// An entry's bytes, or the first limit of them when limit is not 0. A damaged entry is logged.
[[nodiscard]] std::optional<os::bytes_t> ReadPakEntry(std::u16string_view path, std::size_t limit = 0);
