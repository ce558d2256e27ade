#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/file.h"

#include <functional>
#include <string_view>

/// The open file that a writer is given.
using _CFile = os::file_t;

/// Writes a file's content and tells whether it succeeded. An exception counts as failure, and so does a failed write
/// that the writer overlooked.
using file_writer_t = std::function<bool(_CFile&)>;

/// The writer of a block of bytes, which must outlive it.
[[nodiscard]] file_writer_t StandardWriter(os::byte_view_t bytes);

/// Writes a temporary file beside the target, making missing folders, and then moves it over the target. Whatever
/// fails, the old file stays whole and the reason is logged. With flush, the new file is on the disk on return.
[[nodiscard]] bool SaveFile(std::u16string_view path, const file_writer_t& writer, bool flush);
[[nodiscard]] bool SaveFile(std::u16string_view path, os::byte_view_t bytes, bool flush);
/// Saves the bytes as a ZF blob (zip.h).
[[nodiscard]] bool SaveZippedFile(std::u16string_view path, os::byte_view_t bytes, bool flush);

/// Writes the target in place, so a failure can leave it partial. Only for files whose old content does not matter.
[[nodiscard]] bool SaveFileNoTmp(std::u16string_view path, const file_writer_t& writer, bool flush);
