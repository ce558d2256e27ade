#pragma once

#include "battle/resolve/hooks.h"
#include "battle/resolve/scene.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The battle's units as the area and target rules read them.
namespace velmora::battle::logic {

/// How far the unit's passives step the range of a skill: the step value (first word) of each of its attack-passive
/// records for the skill, with the number of times the records apply. Empty for a skill that takes no attack
/// passives.
[[nodiscard]] std::map<std::int32_t, std::int32_t> range_modifiers(const unit::unit_t& unit,
                                                                   const info::skillinf_t& skill);

/// The unit's place, side, life and hold, as the area rules read them. Out of play asks the resolution's hook.
[[nodiscard]] body_t body_of(const std::shared_ptr<unit::unit_t>& unit);

/// A scene over a floor and a list of live units: their bodies in unit id order, their passives from their own
/// passive tables. It knows nothing beyond them: no party, floor objects, passive table, equipment or treatment in
/// force, and it says so in its answers. The battle's own scene knows all of it.
class unit_scene_t final : public battle_scene_t {
public:
    unit_scene_t(const floor_grid_t& floor, std::vector<std::shared_ptr<unit::unit_t>> units);

    /// Takes the units' places and states again; call it after a use moved or struck them.
    void refresh();

    [[nodiscard]] const floor_grid_t& floor() const override { return floor_; }
    [[nodiscard]] std::span<const body_t> units() const override { return bodies_; }
    [[nodiscard]] treatment_state_t treatment() const override { return {}; }
    [[nodiscard]] std::shared_ptr<const void> hold_like_others() override { return nullptr; }
    [[nodiscard]] std::optional<cell_t> player_cell() const override { return std::nullopt; }
    [[nodiscard]] std::vector<cell_t> companion_cells() const override { return {}; }
    [[nodiscard]] std::vector<cell_t> living_companion_cells() const override { return {}; }
    [[nodiscard]] std::vector<grid_no_t> formation_cells() const override { return {}; }
    [[nodiscard]] bool flagged_foe_alive() const override { return false; }
    [[nodiscard]] std::vector<floor_object_view_t> floor_objects() const override { return {}; }
    [[nodiscard]] bool has_passive(const body_t& unit, std::int32_t kind) const override;
    /// By record id, then serial, so that the order never depends on where the records lie.
    [[nodiscard]] std::vector<passive_words_t> passive_records(const body_t& unit, std::int32_t kind) const override;
    [[nodiscard]] std::vector<passive_words_t> passive_table_records(std::int32_t /*id*/) const override { return {}; }
    [[nodiscard]] std::array<std::int32_t, 3> equipment(const body_t& /*unit*/) const override { return {}; }

private:
    const floor_grid_t& floor_;
    std::vector<std::shared_ptr<unit::unit_t>> units_;
    std::vector<body_t> bodies_;
};

/// Resolution's area request answered by the area rules on a scene: each hit becomes one struck group, its cells as
/// grid numbers of the scene's floor.
[[nodiscard]] std::vector<area_entry_t> collect_area_entries(battle_scene_t& scene, const area_request_t& request);

} // namespace velmora::battle::logic
