/*
 * Draws the debug lines on a dark band at the bottom of the view. While shown, the element sits in
 * the drawers; each draw asks the living suppliers for their lines, sizes the band by their number
 * and stacks the text upward. The font is made on first need and released on hiding.
 */
#include "core/debug/text_draw.h"

#include "data/locale/font_sets.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/text/font.h"
#include "settings/screen.h"

#include <array>
#include <limits>
#include <utility>

namespace velmora::debugdraw {
namespace {

constexpr std::int32_t line_height = 14;
constexpr std::int32_t font_height = 13;
constexpr gfx::color_t band_color = 0x80000000;
constexpr gfx::color_t text_color = 0xff00ff00;

// The field order follows the vertex format set in draw(): position with rhw, then the diffuse
// colour.
struct band_vertex_t {
    float x;
    float y;
    float z = 0;
    float rhw = 1;
    gfx::color_t color = band_color;
};

void draw_band(std::size_t line_count) {
    const math::rect_t view = settings::screen().view;
    // Pre-transformed vertices are shifted by half a pixel so that the band's edges fall between
    // pixel centres.
    const float left = static_cast<float>(view.left) - 0.5f;
    const float right = static_cast<float>(view.right) - 0.5f;
    const float bottom = static_cast<float>(view.bottom) - 0.5f;
    // Three lines give 3 * 14 + 1 = 43 pixels.
    const float top = bottom - static_cast<float>(line_count * line_height + 1);
    const std::array<band_vertex_t, 4> corners{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    D3D_Device().draw(D3DPT_TRIANGLEFAN, corners);
}

font_ptr make_font() {
    constexpr std::size_t regular_without_smoothing = 2;
    // A copy, so the new height does not alter the shared font set.
    font::log_font_t description = font_set(font_set_id_t::monospace)[regular_without_smoothing].font;
    description.height = font_height;
    font_ptr font = D3DFont::CreateFromLogFont(description).object;
    if (font) {
        font->style.color = text_color;
    }
    return font;
}

} // namespace

text_draw_t::text_draw_t(draw::container_t& drawers)
    : debugdraw::node_t(true), draw::node_t(std::numeric_limits<std::int32_t>::max()), drawers_(drawers) {}

void text_draw_t::add_supplier(std::weak_ptr<supplier_t> supplier) {
    // Dead entries are cleared out only here; between additions collect_lines() passes over them.
    std::erase_if(suppliers_, [](const auto& entry) { return entry.expired(); });
    suppliers_.push_back(std::move(supplier));
}

void text_draw_t::on_show() {
    drawers_.insert(shared_from_this());
}

void text_draw_t::on_hide() {
    drawers_.remove(*this);
    used_height_ = 0;
    font_.reset();
}

void text_draw_t::draw(const draw::draw_param_t& /*param*/) {
    used_height_ = 0;
    const std::vector<std::u16string> lines = collect_lines();
    if (lines.empty()) {
        return;
    }
    const graphic::texture_guard_t no_texture;
    graphic::saved_states_t states;
    states.fvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // The band comes first so that the text lies on top of it.
    draw_band(lines.size());
    draw_lines(lines);
}

std::vector<std::u16string> text_draw_t::collect_lines() const {
    std::vector<std::u16string> lines;
    // A supplier may add another.
    for (const auto& entry : std::vector(suppliers_)) {
        const std::shared_ptr<supplier_t> supplier = entry.lock();
        // An expired supplier ends the loop at once. An empty line is skipped but the index moves
        // on, so later lines still appear.
        for (std::uint32_t index = 0; auto line = supplier ? supplier->line(index) : std::nullopt; ++index) {
            if (!line->empty()) {
                lines.push_back(std::move(*line));
            }
        }
    }
    return lines;
}

void text_draw_t::draw_lines(const std::vector<std::u16string>& lines) {
    if (!font_) {
        font_ = make_font();
    }
    // Without a font the band stays bare, and the next draw tries to make one again.
    if (!font_) {
        return;
    }
    const math::rect_t view = settings::screen().view;
    for (const std::u16string& line : lines) {
        // Added before drawing, since y is the top of a line: the first line lies 14 above the
        // bottom, the second 28.
        used_height_ += line_height;
        font_->Draw(view.left + 1, view.bottom - used_height_, line);
    }
}

} // namespace velmora::debugdraw
