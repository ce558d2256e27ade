#pragma once

#include "platform/font/catalog.h"

#include <cstddef>
#include <memory>
#include <span>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace dialog {

/// One installed face, mapped into memory for the atlas builder.
class font_file_t {
public:
    /// Null when it cannot be read.
    [[nodiscard]] static std::unique_ptr<font_file_t> open(const font::face_file_t& location);

    font_file_t(const font_file_t&) = delete;
    font_file_t& operator=(const font_file_t&) = delete;
    ~font_file_t();

    [[nodiscard]] std::span<std::byte> bytes() const { return bytes_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] bool has(char16_t character) const;
    /// From ascender to descender, in ems: the measure that the atlas builder sizes a font by.
    [[nodiscard]] float height_in_ems() const;

private:
    font_file_t() = default;

    std::span<std::byte> bytes_;
    int index_ = 0;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

} // namespace dialog
