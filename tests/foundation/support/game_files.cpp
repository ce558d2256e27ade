/*
 * Resets the process-wide file layer before and after a test, and fills the sandbox's program
 * folder with loose files and archives. The constructor and the destructor share one reset, so a
 * test neither inherits mounts or a language nor leaves its own behind. Packing goes through
 * write() and then mount(), which searches the folder afresh.
 */
#include "foundation/support/game_files.h"

#include "foundation/files/archives.h"
#include "foundation/files/base_folders.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/language_folder.h"
#include "foundation/system/product.h"
#include "platform/os/format.h"
#include "support/sandbox.h"

#include <algorithm>
#include <utility>

namespace test {
namespace {

void reset_file_layer() {
    UnmountPakFiles();
    SetLanguageFolder(default_language_folder);
    InitFileKinds(os::format(u"%s\\%s", maker_folder_name, product_id));
}

} // namespace

game_files_t::game_files_t() {
    reset_file_layer();
}

game_files_t::~game_files_t() {
    reset_file_layer();
}

void game_files_t::write(std::string_view path, os::byte_view_t bytes) const {
    std::string native(path);
    // Outside Windows a backslash is an ordinary character in a file name, so "data\a.txt" must
    // become "data/a.txt" to land in a subfolder.
    std::ranges::replace(native, '\\', '/');
    write_file(game_folder() / native, bytes);
}

void game_files_t::write(std::string_view path, std::string_view text) const {
    write(path, os::as_bytes(text));
}

void game_files_t::pack(std::string_view name, const std::vector<content::archive_file_t>& files) const {
    write(name, content::write_archive(files));
    mount();
}

bool game_files_t::mount() const {
    // Dropping the earlier mounts first keeps a second pack() from mounting the same archives
    // twice.
    UnmountPakFiles();
    return MountPakFiles(CreateFileName(FILE_KIND::plain, u"*.pak"));
}

std::filesystem::path game_files_t::write_folder() const {
    return home_folder() / "Documents/HarbelinWorks/folgrin_3";
}

content::archive_file_t packed_text(std::u16string path, std::string_view text, std::uint64_t time) {
    return {std::move(path), {text.begin(), text.end()}, {time}};
}

std::string loaded_text(std::u16string_view path, std::size_t limit) {
    const std::optional<os::bytes_t> bytes = LoadFile(path, limit);
    return bytes ? std::string(os::as_text(*bytes)) : "(none)";
}

} // namespace test
