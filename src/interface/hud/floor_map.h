#pragma once

#include "interface/hud/radar.h"

namespace ROGUE {
class CRogueMap;
}

namespace velmora::Interface {

/// The floor's own map, as the radar draws it.
class rogue_floor_map_t final : public floor_map_i {
public:
    explicit rogue_floor_map_t(ROGUE::CRogueMap& map) : map_(&map) {}

    [[nodiscard]] std::int32_t width() const override;
    [[nodiscard]] std::int32_t height() const override;
    floor_map_placement_t draw(float cell_size, bool full_map) override;
    void redraw() override;

    /// Where the map's last draw put it; a cell of 0 before it has been drawn.
    [[nodiscard]] floor_map_placement_t placement(bool full_map) const;

private:
    ROGUE::CRogueMap* map_;
};

} // namespace velmora::Interface
