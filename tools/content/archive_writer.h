#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/code_page.h"
#include "platform/os/file_time.h"

#include <string>
#include <vector>

namespace content {

struct archive_file_t {
    std::u16string path; ///< relative, with backslashes or slashes; its folders are implied
    os::bytes_t bytes;
    os::file_time_t write_time;
};

/// The bytes of a .pak archive (docs/files.md). The same files give the same bytes, in whatever order they come.
/// With a code page other than UTF-8, the archive says that its names are in the reader's.
/// Throws std::invalid_argument when two paths clash, as they do when they differ only in case.
[[nodiscard]] os::bytes_t write_archive(const std::vector<archive_file_t>& files,
                                        os::code_page_t name_code_page = CP_UTF8);

/// A raw deflate stream, as archives hold them.
[[nodiscard]] os::bytes_t deflate_raw(os::byte_view_t bytes);

} // namespace content
