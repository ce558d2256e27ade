/*
 * Paints two pictures of the floor, one of walls and open floor and one of what is known of it,
 * and draws them as a single map. CreateMapTexture has to come first, since it sets the size of a
 * cell in pixels and paints the walls. MarkSeen and floor_map_redraw then turn the flags of the
 * cells into the second picture, both through paint_known_cell. Painting only marks a picture as
 * changed; the next DrawMap uploads it and, where the second texture exists, multiplies the two,
 * so that unknown cells come out transparent.
 */
#include "device/d3d/app.h"
#include "device/d3d/blend.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "settings/screen.h"
#include "stratum/rogue_map.h"

#include <algorithm>

// The floor map is painted here in main memory and uploaded whole when it has changed. Its textures hold 4 bits a
// channel, so the pictures keep only what those bits can show: what is tested is what is drawn.

namespace ROGUE {

using velmora::stratum::floor_cell_t;
namespace knowledge = velmora::stratum::knowledge;

namespace {

constexpr std::int32_t default_cell_pixels = 8;
constexpr gfx::color_t wall_shade = 0xff606060;
constexpr gfx::color_t wall_face = 0xffffffff;
constexpr gfx::color_t open_floor = 0xff4040ff;
constexpr gfx::color_t known_dark = 0xff010101;
constexpr gfx::color_t known_lit = 0xffffffff;
constexpr gfx::color_t map_tint = 0x9cffffff;

/// What a channel of 4 bits keeps of a colour.
constexpr gfx::color_t four_bits(gfx::color_t color) {
    // Each channel keeps its upper nibble, repeated by the factor 0x11: 0x60 becomes 0x66, 0x01
    // becomes 0x00 and 0xff stays. known_dark is therefore stored as 0xff000000, which differs
    // from an unpainted pixel in its alpha alone.
    gfx::color_t reduced = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const gfx::color_t nibble = (color >> (shift + 4)) & 0xf;
        reduced |= (nibble * 0x11) << shift;
    }
    return reduced;
}

/// The neighbours in the order of the strips: above, below, left, right, then the corners.
constexpr math::point_t around[8] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The case numbers have to match the order of around. Right and bottom are exclusive: in a cell of
// 8 pixels at the origin with t = 3, case 1 covers rows 5 to 7 and case 7 the lower right square
// of 3 by 3.
math::rect_t strip(const math::rect_t& c, std::int32_t which, std::int32_t t) {
    switch (which) {
    case 0: return {c.left, c.top, c.right, c.top + t};
    case 1: return {c.left, c.bottom - t, c.right, c.bottom};
    case 2: return {c.left, c.top, c.left + t, c.bottom};
    case 3: return {c.right - t, c.top, c.right, c.bottom};
    case 4: return {c.left, c.top, c.left + t, c.top + t};
    case 5: return {c.right - t, c.top, c.right, c.top + t};
    case 6: return {c.left, c.bottom - t, c.left + t, c.bottom};
    default: return {c.right - t, c.bottom - t, c.right, c.bottom};
    }
}

} // namespace

math::rect_t CRogueMap::cell_pixels(std::int32_t x, std::int32_t y) const {
    return {x * cellPixels, y * cellPixels, (x + 1) * cellPixels, (y + 1) * cellPixels};
}

void CRogueMap::fill_picture(gfx::image_t& picture, const math::rect_t& area, gfx::color_t color) {
    // An area may reach over the border of the picture, as the one from MarkSeen can; a left of -8
    // is cut to 0.
    const std::int32_t left = std::max(area.left, 0);
    const std::int32_t top = std::max(area.top, 0);
    const std::int32_t right = std::min(area.right, picture.width());
    const std::int32_t bottom = std::min(area.bottom, picture.height());
    const gfx::color_t stored = four_bits(color);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::ranges::fill(
            picture.row(y).subspan(static_cast<std::size_t>(left), static_cast<std::size_t>(std::max(right - left, 0))),
            stored);
    }
}

bool CRogueMap::CreateMapTexture(std::int32_t size, bool withMask) {
    release_textures();
    radar_picture_ = {};
    open_picture_ = {};
    cellPixels = size > 0 ? size : default_cell_pixels;
    hasOpenMap = withMask;
    const math::extent_t extent{width * cellPixels, height * cellPixels};
    // On this return both pictures stay empty, and that is what DrawMap, MarkSeen and
    // floor_map_redraw test before they touch them.
    if (extent.width <= 0 || extent.height <= 0) {
        return false;
    }
    radar_picture_ = gfx::image_t(extent, 0);
    if (withMask) {
        open_picture_ = gfx::image_t(extent, 0);
    }
    // The whole map is painted in the wide shade first and in the narrower face second, so the
    // shade of one strip can't cover the face of another where they meet in a cell. With 8 pixels
    // a cell and open floor above, rows 0 and 1 end white and row 2 stays grey.
    for (const auto& [thickness, color] : {std::pair{3, wall_shade}, std::pair{2, wall_face}}) {
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const math::rect_t pixels = cell_pixels(x, y);
                if (!cell(x, y).is_wall()) {
                    if (thickness == 2) {
                        fill_picture(radar_picture_, pixels, open_floor);
                    }
                    continue;
                }
                for (std::int32_t which = 0; which < 8; ++which) {
                    const std::int32_t nx = x + around[which].x;
                    const std::int32_t ny = y + around[which].y;
                    // A neighbour outside the map does not count as open, so walls get no strip
                    // towards the map's border.
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height && !cell(nx, ny).is_wall()) {
                        fill_picture(radar_picture_, strip(pixels, which, thickness), color);
                    }
                }
            }
        }
    }
    radar_changed_ = true;
    open_changed_ = withMask;
    return true;
}

// Only ever adds the lit colour. A cell that fails the test keeps its pixels, so callers put down
// the dark colour before they call this.
void CRogueMap::paint_known_cell(std::int32_t x, std::int32_t y) {
    const floor_cell_t& here = cell(x, y);
    bool lit = (here.flags & knowledge::visited) != 0;
    // A wall need not be visited itself: it is lit once one of its eight neighbours carries a bit
    // of knowledge::any, which makes the walls around a known room appear with it.
    if (!lit && here.is_wall()) {
        for (const math::point_t step : around) {
            const std::int32_t nx = x + step.x;
            const std::int32_t ny = y + step.y;
            lit = lit || (nx >= 0 && ny >= 0 && nx < width && ny < height && (cell(nx, ny).flags & knowledge::any));
        }
    }
    if (lit) {
        fill_picture(open_picture_, cell_pixels(x, y), known_lit);
    }
}

void CRogueMap::floor_map_redraw() {
    if (open_picture_.empty()) {
        return;
    }
    // Start from alpha 0, so that cells whose flags were cleared since the last painting vanish
    // again.
    std::ranges::fill(open_picture_.pixels(), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (cell(x, y).flags & (knowledge::seen | knowledge::revealed)) {
                fill_picture(open_picture_, cell_pixels(x, y), known_dark);
            }
        }
    }
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            paint_known_cell(x, y);
        }
    }
    open_changed_ = true;
}

// Both corners are inclusive, and cells outside the map are skipped. The flags are set even
// without an open picture, so a later floor_map_redraw can still show them.
void CRogueMap::MarkSeen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    for (std::int32_t y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y) {
        for (std::int32_t x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
            cells[static_cast<std::size_t>(x + width * y)].flags |= knowledge::seen;
        }
    }
    if (open_picture_.empty()) {
        return;
    }
    // This also darkens cells in the rectangle that were already lit; the loop below has to follow
    // to light them again.
    fill_picture(open_picture_, {x0 * cellPixels, y0 * cellPixels, (x1 + 1) * cellPixels, (y1 + 1) * cellPixels},
                 known_dark);
    // One cell more on each side, because walls just outside may now have a known neighbour.
    // Marking 3 to 5 repaints 2 to 6.
    for (std::int32_t y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, height - 1); ++y) {
        for (std::int32_t x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, width - 1); ++x) {
            paint_known_cell(x, y);
        }
    }
    open_changed_ = true;
}

void CRogueMap::release_textures() {
    radarMap.reset();
    openMap.reset();
    // The pictures outlive their textures, so marking them as changed is enough for the next
    // upload to build the textures anew.
    radar_changed_ = !radar_picture_.empty();
    open_changed_ = !open_picture_.empty();
}

void CRogueMap::upload() {
    const auto refresh = [](std::shared_ptr<D3DTexture>& texture, const gfx::image_t& picture, bool& changed,
                            std::u16string_view name) {
        if (!changed || picture.empty()) {
            return;
        }
        if (!texture) {
            // The pictures are already reduced to 4 bits a channel, so the wider fallback format
            // shows the same colours.
            const D3DFORMAT format = supported_format(D3DFMT_A4R4G4B4).value_or(D3DFMT_A8R8G8B8);
            texture = D3D_CreateTexture(picture.size(), 0, format, D3DPOOL_MANAGED).object;
            if (!texture) {
                return;
            }
            texture->SetName(name);
        }
        // The mark is cleared only after a successful write; after a failure the next DrawMap
        // tries again.
        if (SUCCEEDED(texture->surface().write(picture))) {
            changed = false;
        }
    };
    refresh(radarMap, radar_picture_, radar_changed_, u"RadarMap");
    if (hasOpenMap) {
        refresh(openMap, open_picture_, open_changed_, u"OpenMap");
    }
}

void CRogueMap::DrawMap(std::int32_t mode, float cellSize) {
    if (radar_picture_.empty() || !D3D_HasDevice()) {
        return;
    }
    upload();
    if (!radarMap) {
        return;
    }
    const settings::screen_t& screen = settings::screen();
    const math::rect_t area = screen.view;
    drawMode = static_cast<std::uint8_t>(mode);
    // Screen pixels for one texture pixel: a cellSize of 4 at a screen scale of 2 with 8 pixels a
    // cell gives 1.
    drawScale = static_cast<float>(static_cast<double>(cellSize) * screen.scale / cellPixels);
    const math::extent_t size = radarMap->texture_size();
    drawWidth = static_cast<float>(size.width) * drawScale;
    drawHeight = static_cast<float>(size.height) * drawScale;
    // The free space is divided by mode + 1. With a view 800 wide and a map 200 wide, mode 0
    // starts at 600, against the right edge, and mode 1 at 300, in the middle.
    const auto d = static_cast<float>(mode + 1);
    const float x0 = (static_cast<float>(area.right - area.left) - drawWidth) / d + static_cast<float>(area.left);
    const float y0 = (static_cast<float>(area.bottom - area.top) - drawHeight) / d + static_cast<float>(area.top);

    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ALPHABLENDENABLE, 1).render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    states.render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA).render(D3DRS_ZENABLE, 0);
    if (openMap) {
        // Stage 1 multiplies the radar by the open map: white leaves it as it is, opaque black
        // darkens it, and alpha 0 hides it through the blend above. Coordinate set 0 is used for
        // both, since both pictures have the same extent.
        states.stage(1, D3DTSS_COLOROP, D3DTOP_MODULATE).stage(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        states.stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE).stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        states.stage(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE).stage(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        states.stage(1, D3DTSS_TEXCOORDINDEX, 0);
        D3D_SetTexture(1, openMap.get());
    }
    D3DTexture::Draw(radarMap.get(), {x0, y0, x0 + drawWidth, y0 + drawHeight}, std::nullopt, map_tint);
    if (openMap) {
        // The texture was bound by hand and not through states, so it is also taken off by hand.
        D3D_SetTexture(1, nullptr);
    }
}

} // namespace ROGUE
