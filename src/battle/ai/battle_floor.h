#pragma once

#include "battle/ai/npc_floor.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/resolve/unit_scene.h"
#include "foundation/util/hook.h"

#include <memory>
#include <vector>

namespace velmora::battle {
class system_t;
class system_scene_t;
} // namespace velmora::battle
namespace velmora::stratum {
class stratum_t;
}

namespace velmora::battle::ai {

/// What the npc decisions ask of parts of the battle that are built beside them. Until they are connected a think
/// uses no skill, shows no step, and the floor run reads as idle.
struct think_hooks_t {
    /// The order that shows a step (`act::move_t`).
    hook_t<std::shared_ptr<act::order_t>(const step_shown_t& step)> step_order;
    hook_t<void(unit::unit_t& unit, gameid::CONDITION_ID id)> apply_condition;
    /// The floor run's acting unit and its sacrifice mark.
    hook_t<unit_ptr_t(system_t& system)> acting_unit;
    hook_t<std::int32_t(system_t& system)> sacrifice_mark;
    /// The kind byte of the floor's record.
    hook_t<std::int32_t(system_t& system)> floor_kind;
};
[[nodiscard]] think_hooks_t& think_hooks();

/// The companions among the units in their acting order: the chain that follows the player.
[[nodiscard]] std::vector<unit_ptr_t> companions_in_order(const std::vector<unit_ptr_t>& units);
[[nodiscard]] std::vector<unit_ptr_t> companion_chain_of(const system_t& system);

/// A built floor and the units on it as the npcs read them: the stratum's cells, rooms and routes, and the units in
/// the order given (the unit map's). The player is the unit with the player's bit, the companions those with the
/// companion's bit, in the order given. Steps are shown through `think_hooks().step_order`.
class stratum_npc_floor_t : public npc_floor_t {
public:
    /// The floor may be null: a battle without cells yet.
    stratum_npc_floor_t(const stratum::stratum_t* floor, std::vector<unit_ptr_t> units);
    ~stratum_npc_floor_t() override;

    [[nodiscard]] const logic::floor_grid_t& grid() const override;
    [[nodiscard]] std::int32_t room_of(cell_t cell) const override;
    [[nodiscard]] cell_rect_t room_bounds(std::int32_t room) const override;
    [[nodiscard]] std::span<const grid_no_t> room_cells(std::int32_t room) const override;
    [[nodiscard]] std::vector<grid_no_t> route(grid_no_t from, grid_no_t to) const override;

    [[nodiscard]] logic::battle_scene_t& scene() override;
    [[nodiscard]] const std::vector<unit_ptr_t>& units() const override { return units_; }
    [[nodiscard]] unit_ptr_t player() const override { return player_; }
    [[nodiscard]] std::vector<unit_ptr_t> companion_chain() const override { return chain_; }
    /// The floor run tracks the companions that follow the player.
    [[nodiscard]] std::vector<unit_ptr_t> tracked_units() const override { return chain_; }
    [[nodiscard]] bool out_of_play(const unit::unit_t& unit) const override;

    void show_step(act::order_list_t& orders, const step_shown_t& step) override;
    void show_log(act::order_list_t& orders, gameid::UNIT_ID owner, std::u16string text) override;
    std::int32_t use_skill(const think_use_t& use) override;
    void apply_condition(unit::unit_t& unit, gameid::CONDITION_ID id) override;

protected:
    void set_chain(std::vector<unit_ptr_t> chain) { chain_ = std::move(chain); }

private:
    const stratum::stratum_t* floor_;
    std::unique_ptr<logic::floor_grid_t> grid_;
    std::unique_ptr<logic::unit_scene_t> scene_;
    std::vector<unit_ptr_t> units_;
    unit_ptr_t player_;
    std::vector<unit_ptr_t> chain_;
};

/// The battle's own floor as the npcs read it: its stratum, its units, its floor run and the store's records.
class battle_npc_floor_t final : public stratum_npc_floor_t {
public:
    explicit battle_npc_floor_t(system_t& system);
    ~battle_npc_floor_t() override;

    /// The battle's own scene, with its party, floor objects, equipment and the treatment in force.
    [[nodiscard]] logic::battle_scene_t& scene() override;
    [[nodiscard]] std::span<const grid_no_t> known_trap_cells() const override;
    [[nodiscard]] std::span<const grid_no_t> special_object_cells() const override;
    [[nodiscard]] bool stopping_object_in(const cell_rect_t& rect) const override;

    [[nodiscard]] unit_ptr_t acting_unit() const override;

    [[nodiscard]] std::int32_t turn_counter() const override;
    [[nodiscard]] bool alerted() const override;
    [[nodiscard]] std::int32_t sacrifice_mark() const override;
    [[nodiscard]] bool flagged_foe_alive() const override;
    [[nodiscard]] std::int32_t floor_kind() const override;
    [[nodiscard]] think_marks_t marks() const override;
    [[nodiscard]] bool has_valet_mark(std::int32_t record_id) const override;
    [[nodiscard]] bool step_guarded() const override;

    std::int32_t strike(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                        const info::skillinf_t& skill, std::int32_t mode) override;

private:
    void collect_objects();

    system_t& system_;
    std::unique_ptr<system_scene_t> scene_;
    std::vector<grid_no_t> traps_;
    std::vector<grid_no_t> specials_;
    std::vector<cell_t> stoppers_;
};

} // namespace velmora::battle::ai
