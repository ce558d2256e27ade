#pragma once

#include "battle/resolve/stratum_floor.h"
#include "battle/resolve/unit_scene.h"

#include <memory>
#include <vector>

namespace velmora::stratum {
class stratum_t;
}

namespace velmora::battle {

class system_t;

/// The scene's units as the area rules read them, with the party's cells and remembered formation, the floor objects,
/// the passive table, what the units wear and the treatment in force. It keeps the floor grid it reads alive with it.
class system_scene_t final : public logic::battle_scene_t {
public:
    system_scene_t(system_t& system, const stratum::stratum_t& floor, std::vector<std::shared_ptr<unit::unit_t>> units);

    /// Takes the units' places and states again; call it after a use moved or struck them.
    void refresh() { units_.refresh(); }

    [[nodiscard]] const logic::floor_grid_t& floor() const override { return grid_; }
    [[nodiscard]] std::span<const logic::body_t> units() const override { return units_.units(); }

    [[nodiscard]] logic::treatment_state_t treatment() const override;
    [[nodiscard]] std::shared_ptr<const void> hold_like_others() override;

    [[nodiscard]] std::optional<logic::cell_t> player_cell() const override;
    [[nodiscard]] std::vector<logic::cell_t> companion_cells() const override { return cells_of(false); }
    [[nodiscard]] std::vector<logic::cell_t> living_companion_cells() const override { return cells_of(true); }
    /// From the dungeon's record, which keeps it across floors.
    [[nodiscard]] std::vector<logic::grid_no_t> formation_cells() const override;
    [[nodiscard]] bool flagged_foe_alive() const override;
    [[nodiscard]] std::vector<logic::floor_object_view_t> floor_objects() const override;

    [[nodiscard]] bool has_passive(const logic::body_t& unit, std::int32_t kind) const override {
        return units_.has_passive(unit, kind);
    }
    [[nodiscard]] std::vector<logic::passive_words_t> passive_records(const logic::body_t& unit,
                                                                      std::int32_t kind) const override {
        return units_.passive_records(unit, kind);
    }
    /// In the table's order.
    [[nodiscard]] std::vector<logic::passive_words_t> passive_table_records(std::int32_t id) const override;
    /// What the saved item list has the unit's race wear; nothing for a unit without a record.
    [[nodiscard]] std::array<std::int32_t, 3> equipment(const logic::body_t& unit) const override;

private:
    [[nodiscard]] std::vector<logic::cell_t> cells_of(bool living) const;

    system_t& system_;
    logic::stratum_floor_t grid_;
    logic::unit_scene_t units_;
};

} // namespace velmora::battle
