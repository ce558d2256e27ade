#pragma once

#include "platform/font/log_font.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace dialog {

/// A font of the atlas; good until the atlas is built again.
struct typeface_t {
    ImFont* font;

    [[nodiscard]] float line_height() const;
    [[nodiscard]] float width_of(std::string_view utf8) const;
    /// The text's lines in UTF-8. They break at line ends, at spaces, and between Chinese and Japanese characters.
    [[nodiscard]] std::vector<std::string> wrap(std::u16string_view text, float width) const;
};

/// The glyphs that one window has needed so far. Whole CJK fonts would take seconds to draw, so the atlas holds only
/// the characters that were asked for, and is built again when new ones come.
class typefaces_t {
public:
    explicit typefaces_t(float scale);
    typefaces_t(const typefaces_t&) = delete;
    typefaces_t& operator=(const typefaces_t&) = delete;
    ~typefaces_t();

    /// The face for drawing `text`, in the standard font by default. It lacks the new glyphs while `outdated`.
    [[nodiscard]] typeface_t face(std::u16string_view text, const std::optional<font::log_font_t>& font = {});
    /// The standard face with all the glyphs. Not during a frame.
    [[nodiscard]] typeface_t ready_face(std::u16string_view text);

    [[nodiscard]] bool outdated() const { return outdated_; }
    /// Builds the atlas if it is outdated. Not during a frame.
    void build();
    /// Grows with each build.
    [[nodiscard]] int generation() const { return generation_; }
    [[nodiscard]] ImFontAtlas* atlas() const { return atlas_.get(); }

private:
    class entry_t;

    float scale_;
    std::unique_ptr<ImFontAtlas> atlas_;
    /// The first is the standard font.
    std::vector<std::unique_ptr<entry_t>> entries_;
    bool outdated_ = true;
    int generation_ = 0;
};

} // namespace dialog
