/*
 * Packs a list of files into one archive, all in memory. The paths first become a tree of folders,
 * then a recursive walk writes an entry for each node into a directory and the compressed contents
 * into a separate data block. The header holds the sizes of the directory, so it is written last,
 * and the three parts are joined behind each other. The tree points into the caller's list, which
 * has to stay unchanged until the walk is done.
 */
#include "content/archive_writer.h"

#include "foundation/files/pak_archive.h"
#include "foundation/files/zip.h"
#include "platform/os/path.h"

#include <zlib.h>

#include <map>
#include <stdexcept>

namespace content {
namespace {

constexpr std::uint32_t normal_file_attribute = 0x80;

struct node_t {
    std::u16string name;
    const archive_file_t* file = nullptr; ///< null for a folder
    std::map<std::u16string, node_t> children;
};

// Walks the path one name at a time from the root and creates the folders that are not there yet.
// For a\b the first round takes "a" and moves start to 2, the second takes "b" and moves it past
// the end.
void add_file(node_t& root, const archive_file_t& file) {
    const std::u16string path = os::normalize_path(file.path);
    node_t* node = &root;
    // A file on the way ends the walk early, as nothing can lie below it; the check after the loop
    // then refuses the path.
    for (std::size_t start = 0; start < path.size() && !node->file;) {
        const std::u16string name = path.substr(start, path.find(u'\\', start) - start);
        node = &node->children.try_emplace(os::fold_name(name), node_t{name}).first->second;
        start += name.size() + 1;
    }
    // Refused are an empty path, which never leaves the root, a path that ends at or runs through
    // a file, and one that names a folder which already has children.
    if (node == &root || node->file || !node->children.empty()) {
        throw std::invalid_argument("this path clashes with another in the archive: " + os::to_utf8(file.path));
    }
    node->file = &file;
}

struct body_t {
    os::byte_writer_t directory;
    os::byte_writer_t data;
};

void write_children(body_t& body, const node_t& folder, os::code_page_t name_code_page) {
    for (const auto& [key, node] : folder.children) {
        // A folder stores its number of children as its size. Its entry comes directly before
        // theirs, so the tree can be rebuilt from the counts alone.
        PakEntry entry{.size = node.children.size(), .attributes = PakEntry::folder_attribute};
        if (node.file) {
            const os::bytes_t packed = deflate_raw(node.file->bytes);
            // The offset is the size of the data block before this body is appended: if the first
            // body packs to 100 bytes, the offsets are 0 and 100.
            entry = {body.data.size(), node.file->bytes.size(), packed.size(), normal_file_attribute,
                     node.file->write_time};
            body.data.bytes(packed);
        }
        const std::uint64_t time = entry.write_time.ticks;
        body.directory.u64(entry.data_offset).u64(entry.size).u64(entry.packed_size).u32(entry.attributes);
        body.directory.u64(time).u64(time).u64(time).text(os::to_narrow(node.name, name_code_page)).u8(0);
        write_children(body, node, name_code_page);
    }
}

std::uint32_t narrow(std::size_t size) {
    return static_cast<std::uint32_t>(size);
}

} // namespace

os::bytes_t deflate_raw(os::byte_view_t bytes) {
    // compressBound gives a worst-case size, so a single flush can finish the stream, and any
    // result but Z_STREAM_END is an error.
    os::bytes_t packed(compressBound(bytes.size()));
    std::span<std::uint8_t> room = packed;
    _CZip zip;
    zip.start_deflate(default_zip_level);
    if (const int code = zip.flush(Z_FINISH, bytes, room); code != Z_STREAM_END) {
        throw std::runtime_error(std::string("cannot compress: ") + ZlibCodeName(code));
    }
    // flush leaves in room what it did not fill: of 100 bytes with 40 left, 60 are kept.
    packed.resize(packed.size() - room.size());
    return packed;
}

os::bytes_t write_archive(const std::vector<archive_file_t>& files, os::code_page_t name_code_page) {
    node_t root;
    for (const archive_file_t& file : files) {
        add_file(root, file);
    }
    body_t body;
    write_children(body, root, name_code_page);
    const os::bytes_t directory = deflate_raw(body.directory.view());

    os::byte_writer_t archive;
    archive.text(PakArchive::magic).u16(PakArchive::header_size).u16(0).u16(name_code_page == CP_UTF8).u16(0).u32(0);
    // The root has no entry of its own, so the header carries its number of children.
    archive.u32(PakArchive::descriptor_size).u32(0).u32(narrow(root.children.size()));
    archive.u32(narrow(body.directory.size())).u32(narrow(directory.size())).u32(0);
    return archive.bytes(directory).bytes(body.data.view()).take();
}

} // namespace content
