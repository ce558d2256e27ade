#pragma once

#include "foundation/files/find_result.h"
#include "platform/os/byte_io.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Finds and reads the game's files, loose or packed. A loose file wins over a packed one; among either, the current
// language's wins over the plain one, and that over the fallback language's. A relative path starts at the program
// folder, and the last component may hold wildcards. Any thread may call.

/// Settles the path's localisation point: the first loose file that exists, else the path without a language folder.
[[nodiscard]] std::u16string FindDataFile(std::u16string_view path);

/// A game path as this system spells it, for messages: the file that is opened for it. That is the path as
/// FindDataFile settles it, below the program folder when it is relative, with the system's separators and each
/// component that exists spelt as on the disk.
[[nodiscard]] std::u16string ShownPath(std::u16string_view path);

/// Whether a path without a localisation point exists. A loose folder counts only when a result is asked for.
[[nodiscard]] bool LocateFile(std::u16string_view path, FileFindResult* result = nullptr, bool archives_allowed = true);

/// Whether any path exists. It logs nothing.
[[nodiscard]] bool ResolveFilePath(std::u16string_view path, FileFindResult* result = nullptr);
/// The same for a path in the ANSI code page.
[[nodiscard]] bool ResolveFilePathA(std::string_view path, FileFindResult* result = nullptr);

/// A whole file, or its first limit bytes when limit is not 0. A missing or unreadable file is logged.
[[nodiscard]] std::optional<os::bytes_t> LoadFile(std::u16string_view path, std::size_t limit = 0);
/// The same for a path that has been through FindDataFile.
[[nodiscard]] std::optional<os::bytes_t> LoadFileData(std::u16string_view path, std::size_t limit = 0);

/// For a path that names no language: the best copy that exists, with the language folder tried at the top of the
/// program folder and beside the file. Nothing when there is none, or the path names a language or lies elsewhere.
[[nodiscard]] std::optional<std::u16string> ResolveLocalizedPath(std::u16string_view path);
