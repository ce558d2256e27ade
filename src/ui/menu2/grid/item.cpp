/*
 * Keeps the text, colours and flags of one cell, and supplies the default ways to draw it, show
 * its balloon and measure its width. The draw state is the index into the colours. Setters write
 * through change(), so the revision moves on only when a value really differs.
 */
#include "ui/menu2/grid/item.h"

#include "device/text/font.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <utility>

namespace menu2 {

CMenu2Item::CMenu2Item(std::uint32_t flags, std::u16string text, any::CAny item_value)
    : CMenu2Item(flags, std::move(text), default_color, std::move(item_value)) {}

// White, 0xffffffff, is stored as 0xff7f7f7f for the state behind.
CMenu2Item::CMenu2Item(std::uint32_t flags, std::u16string text, gfx::color_t color, any::CAny item_value)
    : value(std::move(item_value)), text_(std::move(text)), colors_{color, color, dimmed(color)}, flags_(flags) {}

gfx::color_t CMenu2Item::color(draw_state_t state) const {
    return colors_.at(static_cast<std::size_t>(state));
}

text_look_t CMenu2Item::look(draw_state_t state) const {
    // The flags word also holds item flags, which the mask keeps out of the text mode.
    return {.color = color(state), .outline = outline_color_, .mode = flags_ & text_mode::all_bits};
}

void CMenu2Item::SetColor(gfx::color_t color) {
    SetColor(draw_state_t::active, color);
    SetColor(draw_state_t::in_front_group, color);
    SetColor(draw_state_t::behind, dimmed(color));
}

void CMenu2Item::SetColor(draw_state_t state, gfx::color_t color) {
    change(colors_.at(static_cast<std::size_t>(state)), color);
}

void CMenu2Item::SetMarkColor() {
    for (gfx::color_t& color : colors_) {
        change(color, mark_color);
    }
}

void CMenu2Item::CDefaultDraw::operator()(const CMenu2&, const SDrawParam& param) const {
    const CMenu2Item& item = param.item;
    // The cache is mutable, so drawing can hand it over although the item is const.
    DrawMenuText(param.font, param.area, item.text(), item.look(param.state), &item.measured_);
}

std::uint32_t CMenu2Item::CDefaultBalloon::operator()(const CMenu2&, const SBalloonParam& param) const {
    constexpr float deepest_anchor = 16;
    if (param.item.balloon_text().empty()) {
        return 0;
    }
    const math::rectf_t& area = param.area;
    // A cell 24 pixels high is anchored 12 below its top, one 60 high only 16 below.
    const math::vec2_t anchor{area.center().x, area.top + std::min(area.height() / 2, deepest_anchor)};
    return CWidgets::Instance().ShowBalloon(param.item.balloon_text(), anchor);
}

std::int32_t text_width(const D3DFont& font, const CMenu2Item& item) {
    // The item's bit belongs to text_mode and has to be translated into the font's own flag.
    const std::uint32_t flags =
        font.style.flags | text_flags::measure_icons | (item.has(text_mode::no_tags) ? text_flags::no_tags : 0);
    return font.GetTextExtent(item.text(), flags, nullptr, font.style.user_icons.get()).width;
}

} // namespace menu2
