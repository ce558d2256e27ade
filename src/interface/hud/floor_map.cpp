/*
 * Adapts the floor's map to the radar's interface by passing calls on to a map it does not own,
 * which must outlive it.
 */
#include "interface/hud/floor_map.h"

#include "settings/screen.h"
#include "stratum/rogue_map.h"

namespace velmora::Interface {

std::int32_t rogue_floor_map_t::width() const {
    return map_->width;
}

std::int32_t rogue_floor_map_t::height() const {
    return map_->height;
}

// The map is drawn first because placement() reads the scale and size of its last draw.
floor_map_placement_t rogue_floor_map_t::draw(float cell_size, bool full_map) {
    map_->DrawMap(full_map ? 1 : 0, cell_size);
    return placement(full_map);
}

floor_map_placement_t rogue_floor_map_t::placement(bool full_map) const {
    // As the map draws itself: its picture's cells scaled, in the middle or against the bottom right corner.
    const math::rect_t area = settings::screen().view;
    // Halving the free space centres the picture, and keeping all of it pushes the picture into
    // the corner: 200 wide in a view of 1280 starts at 540 or at 1080.
    const float divisor = full_map ? 2.0F : 1.0F;
    floor_map_placement_t placed;
    placed.cell = map_->drawScale * static_cast<float>(map_->cellPixels);
    placed.size = {map_->drawWidth, map_->drawHeight};
    placed.origin = {
        (static_cast<float>(area.right - area.left) - placed.size.x) / divisor + static_cast<float>(area.left),
        (static_cast<float>(area.bottom - area.top) - placed.size.y) / divisor + static_cast<float>(area.top)};
    return placed;
}

void rogue_floor_map_t::redraw() {
    map_->floor_map_redraw();
}

} // namespace velmora::Interface
