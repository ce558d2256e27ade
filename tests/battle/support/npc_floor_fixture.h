#pragma once

#include "battle/ai/npc_floor.h"
#include "battle/resolve/unit_scene.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace test {

/// A small fixed floor for the npc decisions: a floor picture, the units placed on it, and what the decisions showed
/// and asked for. Rooms are the picture's room digits; each room lists all its cells unless the test says otherwise.
class npc_floor_fixture_t : public velmora::battle::ai::npc_floor_t {
public:
    using unit_ptr_t = velmora::battle::ai::unit_ptr_t;
    using cell_t = velmora::battle::logic::cell_t;
    using grid_no_t = velmora::battle::logic::grid_no_t;

    explicit npc_floor_fixture_t(velmora::battle::logic::plain_floor_t floor);

    [[nodiscard]] const velmora::battle::logic::floor_grid_t& grid() const override { return floor_; }
    [[nodiscard]] std::int32_t room_of(cell_t cell) const override;
    [[nodiscard]] velmora::battle::logic::cell_rect_t room_bounds(std::int32_t room) const override;
    [[nodiscard]] std::span<const grid_no_t> room_cells(std::int32_t room) const override;
    [[nodiscard]] std::vector<grid_no_t> route(grid_no_t /*from*/, grid_no_t /*to*/) const override { return {}; }
    [[nodiscard]] std::span<const grid_no_t> known_trap_cells() const override { return traps; }
    [[nodiscard]] std::span<const grid_no_t> special_object_cells() const override { return {}; }
    [[nodiscard]] bool stopping_object_in(const velmora::battle::logic::cell_rect_t& /*rect*/) const override {
        return false;
    }

    [[nodiscard]] velmora::battle::logic::battle_scene_t& scene() override;
    [[nodiscard]] const std::vector<unit_ptr_t>& units() const override { return all; }
    [[nodiscard]] unit_ptr_t player() const override { return hero; }
    [[nodiscard]] std::vector<unit_ptr_t> companion_chain() const override { return chain; }
    [[nodiscard]] std::vector<unit_ptr_t> tracked_units() const override { return {}; }
    [[nodiscard]] unit_ptr_t acting_unit() const override { return acting; }
    [[nodiscard]] bool out_of_play(const velmora::battle::unit::unit_t& /*unit*/) const override { return false; }
    [[nodiscard]] std::int32_t turn_counter() const override { return turn; }
    [[nodiscard]] bool alerted() const override { return floor_alert; }
    [[nodiscard]] std::int32_t sacrifice_mark() const override { return 0; }
    [[nodiscard]] bool flagged_foe_alive() const override { return false; }
    [[nodiscard]] std::int32_t floor_kind() const override { return 0; }
    [[nodiscard]] velmora::battle::ai::think_marks_t marks() const override { return mark_state; }
    [[nodiscard]] bool has_valet_mark(std::int32_t record_id) const override { return valet_marks.contains(record_id); }
    [[nodiscard]] bool step_guarded() const override { return walking_player; }

    void show_step(velmora::battle::act::order_list_t& orders, const velmora::battle::ai::step_shown_t& step) override;
    void show_log(velmora::battle::act::order_list_t& /*orders*/, velmora::gameid::UNIT_ID /*owner*/,
                  std::u16string /*text*/) override {}
    std::int32_t use_skill(const velmora::battle::ai::think_use_t& use) override;
    std::int32_t strike(velmora::battle::act::order_list_t& /*orders*/,
                        std::weak_ptr<velmora::battle::act::action_t>& /*step_action*/,
                        velmora::battle::unit::unit_t& /*unit*/, const velmora::info::skillinf_t& /*skill*/,
                        std::int32_t /*mode*/) override {
        return 0;
    }
    void apply_condition(velmora::battle::unit::unit_t& /*unit*/, velmora::gameid::CONDITION_ID /*id*/) override {}

    std::vector<unit_ptr_t> all;
    unit_ptr_t hero;
    std::vector<unit_ptr_t> chain;
    unit_ptr_t acting;
    std::int32_t turn = 5;
    bool floor_alert = false;
    /// The floor run walks the player by herself.
    bool walking_player = false;
    velmora::battle::ai::think_marks_t mark_state;
    std::set<std::int32_t> valet_marks;
    std::vector<grid_no_t> traps;
    /// Rooms whose listed cells the test gives.
    std::map<std::int32_t, std::vector<grid_no_t>> listed;

    std::vector<velmora::battle::ai::step_shown_t> steps;
    /// Answers the skill uses; none means no skill is used. Every request is kept.
    std::function<std::int32_t(const velmora::battle::ai::think_use_t&)> skill_answer;
    std::vector<velmora::battle::ai::think_use_t> uses;

private:
    velmora::battle::logic::plain_floor_t floor_;
    std::map<std::int32_t, std::vector<grid_no_t>> room_lists_;
    std::unique_ptr<velmora::battle::logic::unit_scene_t> scene_;
};

} // namespace test
