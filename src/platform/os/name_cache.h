#pragma once

#include <string>
#include <vector>

/// Case-blind lookup on a file system that minds case. For file.cpp; paths here are the system's.
namespace os::detail {

/// The names in a folder, without "." and "..", in byte order.
[[nodiscard]] std::vector<std::string> list_folder(const std::string& folder);

/// The path with each component that exists spelt as on the disk. It has no closing slash.
[[nodiscard]] std::string spell_as_on_disk(const std::string& path);

} // namespace os::detail
