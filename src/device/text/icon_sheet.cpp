/*
 * Cuts a loaded picture into square cells and draws one of them at a time, unfiltered at its own
 * width. It also holds two things for fonts: one global sheet, which LoadFontIcons replaces whole,
 * and a map of sheets without a picture, one per cell size. release_icon_sheets lets go of both,
 * but a holder of an empty sheet's pointer keeps that sheet alive.
 */
#include "device/text/icon_sheet.h"

#include "device/d3d/file_texture.h"
#include "device/d3d/guards.h"
#include "settings/settings.h"

#include <map>

namespace {

constexpr int icon_mip_levels = 3;

D3DFont_UserIcon global_icons;
std::map<std::int32_t, user_icons_ptr> empty_sheets;

texture_ptr load_icons(std::u16string_view path) {
    return velmora::graphic::file_texture_t(std::u16string(path), icon_mip_levels).prepare();
}

} // namespace

void D3DCellTexture::Load(std::u16string_view path, std::int32_t size) {
    texture = load_icons(path);
    cell_size = size;
    // A remainder is dropped, so 100 pixels at size 16 make 6 cells. A size of 0 or less makes
    // none, and DrawCell then draws nothing.
    const auto cells_in = [size](std::int32_t pixels) { return size > 0 ? pixels / size : 0; };
    columns = texture ? cells_in(texture->source_size().width) : 1;
    rows = texture ? cells_in(texture->source_size().height) : 1;
}

HRESULT D3DCellTexture::DrawCell(const math::rectf_t& destination, std::int32_t number, gfx::color_t color) const {
    if (!texture || columns <= 0) {
        return S_OK;
    }
    const auto side = static_cast<float>(cell_size);
    const bool own_size = destination.width() == side;
    const velmora::graphic::sampler_filter_guard_t filter(own_size ? D3DTEXF_POINT : D3DTEXF_LINEAR);
    velmora::graphic::saved_states_t states;
    states.sampler(0, D3DSAMP_MIPFILTER, !own_size && settings::graphics().mip_map ? D3DTEXF_LINEAR : D3DTEXF_NONE);

    // Cell 18 in 16 columns is column 2 of row 1; with a side of 16 its source starts at (32, 16).
    const math::vec2_t place{static_cast<float>(number % columns), static_cast<float>(number / columns)};
    return D3DTexture::Draw(texture.get(), destination, math::rectf_t{0, 0, side, side}.moved(place * side), color);
}

const D3DFont_UserIcon& font_icons() {
    return global_icons;
}

bool LoadFontIcons(std::u16string_view path, std::int32_t columns, std::int32_t rows, std::int32_t cell_size) {
    global_icons = {load_icons(path), columns, rows, cell_size};
    return global_icons.texture != nullptr;
}

void ReleaseFontIcons() {
    global_icons = {};
}

user_icons_ptr empty_user_icons(std::int32_t cell_size) {
    user_icons_ptr& sheet = empty_sheets[cell_size];
    if (!sheet) {
        sheet = std::make_shared<D3DFont_UserIcon>(D3DFont_UserIcon{.cell_size = cell_size});
    }
    return sheet;
}

void release_icon_sheets() {
    ReleaseFontIcons();
    empty_sheets.clear();
}
