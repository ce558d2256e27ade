/*
 * Draws one ImGui context onto a GL surface. frame() runs the content and leaves draw data behind,
 * which render() then sends to GL; neither makes the surface current, so the caller must have done
 * so. ImGui's current context is global, hence the select() before ImGui is used. Images become
 * textures that are cached by shared pointer and dropped once nobody else holds the image. The
 * free functions at the end add text and small marks to a draw list.
 */
#include "platform/dialog/canvas.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/theme.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dialog {
namespace {

void set_style(ImGuiStyle& style, float scale) {
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.ItemSpacing = {0, 0};
    style.DisplaySafeAreaPadding = {2, 2};
    style.ScrollbarSize = 12;
    // Multiplies the sizes set so far, so it must follow them: at 1.5 the scrollbar's 12 becomes
    // 18.
    style.ScaleAllSizes(scale);

    // A colour of 0 has no alpha, which leaves those backgrounds invisible.
    const std::pair<ImGuiCol, ImU32> colours[] = {
        {ImGuiCol_Text, theme::text},
        {ImGuiCol_WindowBg, theme::background},
        {ImGuiCol_PopupBg, theme::field},
        {ImGuiCol_Border, theme::border},
        {ImGuiCol_FrameBg, 0},
        {ImGuiCol_TextSelectedBg, theme::pressed},
        {ImGuiCol_ScrollbarBg, 0},
        {ImGuiCol_ScrollbarGrab, theme::border},
        {ImGuiCol_ScrollbarGrabHovered, theme::faded_text},
        {ImGuiCol_ScrollbarGrabActive, theme::accent},
    };
    for (const auto& [which, colour] : colours) {
        style.Colors[which] = ImGui::ColorConvertU32ToFloat4(colour);
    }
}

} // namespace

// The typefaces need the scale, and the context needs their atlas, so the class must declare these
// members in that order whatever the order written here.
canvas_t::canvas_t(std::shared_ptr<window::gl_surface_t> surface)
    : surface_(std::move(surface)), scale_(ui_scale()), typefaces_(scale_),
      context_(ImGui::CreateContext(typefaces_.atlas())) {
    select();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A caret that stands still lets an idle dialog sleep.
    io.ConfigInputTextCursorBlink = false;
    set_style(ImGui::GetStyle(), scale_);

    const window::context_keeper_t keeper;
    surface_->make_current();
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The backend creates its shaders and font texture in its first call of this, so the
    // generation noted next is the one uploaded.
    ImGui_ImplOpenGL3_NewFrame();
    uploaded_generation_ = typefaces_.generation();
}

canvas_t::~canvas_t() {
    const window::context_keeper_t keeper;
    surface_->make_current();
    select();
    // The texture names belong to the surface's GL context, so they are deleted while it is
    // current. The backend is shut down before the ImGui context that holds its state is
    // destroyed.
    for (const auto& [image, texture] : textures_) {
        glDeleteTextures(1, &texture);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void canvas_t::select() const {
    ImGui::SetCurrentContext(context_);
}

void canvas_t::upload_glyphs() {
    typefaces_.build();
    // The exchange notes the present generation and returns the one uploaded before; the font
    // texture is rebuilt when they differ.
    if (std::exchange(uploaded_generation_, typefaces_.generation()) != typefaces_.generation()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void canvas_t::frame(const std::function<void()>& content) {
    select();
    // Swept at the start rather than after the content: draw data holds bare texture names, which
    // must stay valid until render() has used them.
    drop_unused_textures();
    const math::extent_t size = surface_->size();
    ImGui::GetIO().DisplaySize = {static_cast<float>(size.width), static_cast<float>(size.height)};
    // Must come before NewFrame(), which locks the font atlas.
    upload_glyphs();
    ImGui::NewFrame();
    content();
    ImGui::Render();
}

void canvas_t::render() const {
    select();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImTextureID canvas_t::texture_of(const std::shared_ptr<const image_t>& image) {
    const auto [width, height] = image->size;
    // GL would read width times height pixels whatever the vector holds, so a mismatch gives no
    // texture. A 16 by 16 image must have exactly 256.
    if (width <= 0 || height <= 0 || image->pixels.size() != static_cast<std::size_t>(width) * height) {
        return nullptr;
    }
    // A new entry starts at 0, which GL does not hand out as a texture name, so 0 means not
    // uploaded yet. Later calls reuse the texture without looking at the pixels again.
    unsigned& texture = textures_[image];
    if (texture == 0) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default filter expects mipmaps, and without them the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // This pair of format and type reads a pixel as a 32-bit value 0xAARRGGBB on any byte
        // order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     image->pixels.data());
    }
    return reinterpret_cast<ImTextureID>(std::uintptr_t{texture});
}

void canvas_t::drop_unused_textures() {
    std::erase_if(textures_, [](const auto& entry) {
        // A count of 1 is the cache's own reference.
        const bool unused = entry.first.use_count() == 1;
        if (unused) {
            glDeleteTextures(1, &entry.second);
        }
        return unused;
    });
}

void draw_text(ImDrawList& list, typeface_t face, const box_t& box, ImU32 colour, std::string_view utf8,
               align_t align) {
    if (utf8.empty()) {
        return;
    }
    // Text 60 wide in a box of 100 has 40 to spare: it starts 20 in when centred and 40 in when
    // aligned right. Text wider than the box starts at its left edge.
    const float spare = align == align_t::left ? 0 : std::max(box.width() - face.width_of(utf8), 0.0f);
    // Rounded down to whole pixels, so that glyphs are not blurred.
    const ImVec2 origin{std::floor(box.min.x + (align == align_t::centre ? spare / 2 : spare)),
                        std::floor(box.centre().y - face.line_height() / 2)};
    // Cuts text that is too wide one pixel outside the box, but leaves a line height of room above
    // and below for tall glyphs.
    const ImVec4 clip{box.min.x - 1, origin.y - face.line_height(), box.max.x + 1, origin.y + 2 * face.line_height()};
    list.AddText(face.font, face.line_height(), origin, colour, utf8.data(), utf8.data() + utf8.size(), 0, &clip);
}

void draw_check_mark(ImDrawList& list, ImVec2 centre, float scale, ImU32 colour) {
    // A short stroke down to the right, then a longer one up; y grows downwards.
    const ImVec2 points[] = {{centre.x - 3.5f * scale, centre.y},
                             {centre.x - scale, centre.y + 2.5f * scale},
                             {centre.x + 3.5f * scale, centre.y - 3 * scale}};
    list.AddPolyline(points, 3, colour, ImDrawFlags_None, 1.8f * scale);
}

void draw_arrow(ImDrawList& list, ImVec2 centre, float scale, ImU32 colour, bool down) {
    // One shape serves both directions by swapping axes: at scale 1 the tip (2, 0) lies 2 to the
    // right of the centre, or 2 below it when `down` is set.
    const auto point = [&](float along, float across) {
        return ImVec2{centre.x + (down ? across : along) * scale, centre.y + (down ? along : across) * scale};
    };
    const ImVec2 points[] = {point(-2, -4), point(2, 0), point(-2, 4)};
    list.AddPolyline(points, 3, colour, ImDrawFlags_None, 1.4f * scale);
}

} // namespace dialog
