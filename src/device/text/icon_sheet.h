#pragma once

#include "device/d3d/texture.h"

#include <cstdint>
#include <memory>
#include <string_view>

/// A picture cut into square cells, which are numbered row by row from 0.
struct D3DCellTexture {
    texture_ptr texture;
    std::int32_t columns = 16;
    std::int32_t rows = 16;
    /// In pixels of the picture file.
    std::int32_t cell_size = 16;

    /// The grid is as many whole cells as the picture holds; one cell when it cannot be loaded.
    void Load(std::u16string_view path, std::int32_t size);
    /// Sharp at the cell's own size, filtered at any other. A sheet without a texture or columns draws nothing.
    HRESULT DrawCell(const math::rectf_t& destination, std::int32_t number, gfx::color_t color = 0xffffffff) const;
};

/// The icons that a font puts in place of its "{1F}" tags.
using D3DFont_UserIcon = D3DCellTexture;
using user_icons_ptr = std::shared_ptr<D3DFont_UserIcon>;

/// The icons of every font that has none of its own. Scripts choose them.
[[nodiscard]] const D3DFont_UserIcon& font_icons();
/// Whether the picture was loaded. The grid is taken over either way.
bool LoadFontIcons(std::u16string_view path, std::int32_t columns, std::int32_t rows, std::int32_t cell_size);
void ReleaseFontIcons();

/// The one sheet of this cell size that has no picture. A font that is given it shows no icons.
[[nodiscard]] user_icons_ptr empty_user_icons(std::int32_t cell_size);
/// For shut-down: releases the icons above and forgets the empty sheets.
void release_icon_sheets();
