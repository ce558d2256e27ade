/*
 * Maps a font file read-only and opens one face of it with FreeType on those same bytes. Only a
 * scalable face with a Unicode character map gets through open(), so the queries use face_
 * unchecked.
 */
#include "platform/dialog/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace dialog {
namespace {

std::span<std::byte> map_file(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return {};
    }
    const off_t size = lseek(file, 0, SEEK_END);
    // An empty file or a failed seek skips mmap and ends as an empty span.
    void* const bytes = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0) : MAP_FAILED;
    // The mapping stays valid without the descriptor.
    close(file);
    return bytes == MAP_FAILED ? std::span<std::byte>{} : std::span(static_cast<std::byte*>(bytes), size);
}

} // namespace

std::unique_ptr<font_file_t> font_file_t::open(const font::face_file_t& location) {
    std::unique_ptr<font_file_t> file(new font_file_t);
    file->bytes_ = map_file(location.path);
    file->index_ = location.index;
    const bool usable = !file->bytes_.empty() && FT_Init_FreeType(&file->library_) == 0 &&
                        FT_New_Memory_Face(file->library_, reinterpret_cast<const FT_Byte*>(file->bytes_.data()),
                                           std::ssize(file->bytes_), location.index, &file->face_) == 0 &&
                        FT_IS_SCALABLE(file->face_) && FT_Select_Charmap(file->face_, FT_ENCODING_UNICODE) == 0;
    return usable ? std::move(file) : nullptr;
}

font_file_t::~font_file_t() {
    // This also frees the face, which reads from the mapped bytes, so it has to precede munmap.
    FT_Done_FreeType(library_);
    if (!bytes_.empty()) {
        munmap(bytes_.data(), bytes_.size());
    }
}

bool font_file_t::has(char16_t character) const {
    return FT_Get_Char_Index(face_, character) != 0;
}

float font_file_t::height_in_ems() const {
    // The descender is normally negative: 1900 and -500 at 2048 units per em give 2400 / 2048,
    // about 1.17.
    return static_cast<float>(face_->ascender - face_->descender) / face_->units_per_EM;
}

} // namespace dialog
