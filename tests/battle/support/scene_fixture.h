/*
 * Holds a battle scene whose answers are public members that a test writes directly. Simple
 * queries return a member as it stands, while treatment, passives, table records and equipment are
 * looked up in the source file. The floor is fixed at construction; the other values can change
 * between calls.
 */
#pragma once

#include "battle/resolve/scene.h"

#include <map>
#include <utility>

namespace test {

/// A battle scene made of plain values, filled by each test.
class scene_fixture_t : public velmora::battle::logic::battle_scene_t {
public:
    using body_t = velmora::battle::logic::body_t;
    using cell_t = velmora::battle::logic::cell_t;
    using passive_words_t = velmora::battle::logic::passive_words_t;

    explicit scene_fixture_t(velmora::battle::logic::plain_floor_t floor) : floor_(std::move(floor)) {}

    [[nodiscard]] const velmora::battle::logic::floor_grid_t& floor() const override { return floor_; }
    // Views the vector itself, so take the span again after adding a unit.
    [[nodiscard]] std::span<const body_t> units() const override { return bodies; }
    [[nodiscard]] velmora::battle::logic::treatment_state_t treatment() const override;
    [[nodiscard]] std::shared_ptr<const void> hold_like_others() override;
    // Empty until the test sets it; adding a body of the player's side does not fill it.
    [[nodiscard]] std::optional<cell_t> player_cell() const override { return player; }
    [[nodiscard]] std::vector<cell_t> companion_cells() const override { return companions; }
    // Not worked out from companions or from the bodies' hit points, so a test that needs both
    // lists fills both.
    [[nodiscard]] std::vector<cell_t> living_companion_cells() const override { return living_companions; }
    [[nodiscard]] std::vector<velmora::battle::logic::grid_no_t> formation_cells() const override { return formation; }
    [[nodiscard]] bool flagged_foe_alive() const override { return foe_alive; }
    [[nodiscard]] std::vector<velmora::battle::logic::floor_object_view_t> floor_objects() const override {
        return objects;
    }
    [[nodiscard]] bool has_passive(const body_t& unit, std::int32_t kind) const override;
    [[nodiscard]] std::vector<passive_words_t> passive_records(const body_t& unit, std::int32_t kind) const override;
    [[nodiscard]] std::vector<passive_words_t> passive_table_records(std::int32_t id) const override;
    [[nodiscard]] std::array<std::int32_t, 3> equipment(const body_t& unit) const override;

    /// A unit of the player's side (type 1), a companion (2) or an enemy (0x200) at a cell.
    body_t& add(velmora::gameid::UNIT_ID id, std::uint32_t type, cell_t cell, std::int32_t size = 1);
    [[nodiscard]] const body_t& unit(velmora::gameid::UNIT_ID id) const;

    // add() finds its place by binary search on the id, so a test that changes this list directly
    // must keep it in ascending id order.
    std::vector<body_t> bodies;
    // What treatment() answers while no hold is alive.
    velmora::battle::logic::treatment_state_t treatment_now;
    /// How often a like_others context was taken, and whether one is held now.
    int like_others_holds = 0;
    std::optional<cell_t> player;
    std::vector<cell_t> companions;
    std::vector<cell_t> living_companions;
    std::vector<velmora::battle::logic::grid_no_t> formation;
    bool foe_alive = false;
    std::vector<velmora::battle::logic::floor_object_view_t> objects;
    // Keyed by unit id and then kind: an entry under {3, 12} answers for unit 3 and kind 12, not
    // for kind 12 on another unit.
    std::map<std::pair<velmora::gameid::UNIT_ID, std::int32_t>, std::vector<passive_words_t>> passives;
    // Keyed by id without a unit, and separate from passives: filling one does not fill the other.
    std::map<std::int32_t, std::vector<passive_words_t>> passive_table;
    std::map<velmora::gameid::UNIT_ID, std::array<std::int32_t, 3>> equipped;

private:
    velmora::battle::logic::plain_floor_t floor_;
    // Weak on purpose: an owning pointer here would keep the hold alive after the caller let go of
    // it.
    std::weak_ptr<const void> held_;
};

} // namespace test
