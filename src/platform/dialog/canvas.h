#pragma once

#include "platform/dialog/control.h"
#include "platform/dialog/typefaces.h"
#include "platform/window/gl_surface.h"

#include <imgui.h>

#include <functional>
#include <map>
#include <memory>

namespace dialog {

/// A Dear ImGui context that draws on one surface. For use inside this folder.
class canvas_t {
public:
    explicit canvas_t(std::shared_ptr<window::gl_surface_t> surface);
    canvas_t(const canvas_t&) = delete;
    canvas_t& operator=(const canvas_t&) = delete;
    ~canvas_t();

    [[nodiscard]] window::gl_surface_t& surface() const { return *surface_; }
    [[nodiscard]] typefaces_t& typefaces() { return typefaces_; }
    [[nodiscard]] float scale() const { return scale_; }

    /// Makes the ImGui calls that follow go to this canvas.
    void select() const;
    /// Runs one ImGui frame, with the surface's context current. Glyphs that it is the first to ask for show in the
    /// next.
    void frame(const std::function<void()>& content);
    /// Draws the last frame into the bound framebuffer.
    void render() const;

    /// Null for a malformed image.
    [[nodiscard]] ImTextureID texture_of(const std::shared_ptr<const image_t>& image);

private:
    void upload_glyphs();
    void drop_unused_textures();

    std::shared_ptr<window::gl_surface_t> surface_;
    float scale_;
    typefaces_t typefaces_;
    ImGuiContext* context_;
    int uploaded_generation_ = 0;
    std::map<std::shared_ptr<const image_t>, unsigned> textures_;
};

/// A rectangle in a window's pixels.
struct box_t {
    ImVec2 min;
    ImVec2 max;

    [[nodiscard]] float width() const { return max.x - min.x; }
    [[nodiscard]] float height() const { return max.y - min.y; }
    [[nodiscard]] ImVec2 size() const { return {width(), height()}; }
    [[nodiscard]] ImVec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    [[nodiscard]] box_t inset(float x, float y) const { return {{min.x + x, min.y + y}, {max.x - x, max.y - y}}; }
    [[nodiscard]] box_t columns(float left, float right) const { return {{left, min.y}, {right, max.y}}; }
    [[nodiscard]] box_t rows(float top, float bottom) const { return {{min.x, top}, {max.x, bottom}}; }
    [[nodiscard]] bool contains(ImVec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
};

/// One line of text, in the middle of the box's height and cut off at its sides.
void draw_text(ImDrawList& list, typeface_t face, const box_t& box, ImU32 colour, std::string_view utf8,
               align_t align = align_t::left);
void draw_check_mark(ImDrawList& list, ImVec2 centre, float scale, ImU32 colour);
/// A small arrowhead that points down or to the right.
void draw_arrow(ImDrawList& list, ImVec2 centre, float scale, ImU32 colour, bool down);

} // namespace dialog
