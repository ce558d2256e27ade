/*
 * Carries one use of a skill through its resolution: the steps take the same use_t, read what
 * earlier ones left in it and add to it or to the order. Their sequence matters. write_use_line
 * can leave a line pending that collect_targets writes, and the settling steps read reach,
 * happened and the order's subjects, which have to be final by then. The side helpers read the two
 * low bytes of a unit's type.
 */
#pragma once

#include "battle/act/action.h"
#include "battle/logic/action.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/resolve.h"
#include "battle/unit/unit.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace velmora::battle::unit {
class player_unit_t;
}

// The state of one use while skill resolution runs, shared by the files of its steps.
namespace velmora::battle::logic::detail {

// The low byte of the type: 0x0201 gives 1 here and 2 in side_b.
[[nodiscard]] inline std::uint32_t side_a(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}
[[nodiscard]] inline std::uint32_t side_b(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}
/// Exactly one of the two has a zero side byte.
[[nodiscard]] inline bool opposed(const unit::unit_t& a, const unit::unit_t& b) {
    // Two different non-zero sides are not opposed: 1 against 2 is false, 0 against 2 is true.
    return (side_a(a) == 0) != (side_a(b) == 0);
}

struct use_t {
    act::order_list_t* orders = nullptr;
    std::shared_ptr<unit::unit_t> user;
    std::shared_ptr<unit::player_unit_t> player;
    bool user_is_player = false;
    bool valet = false;
    bool follower = false;
    level_result_ctx_t* request = nullptr;
    resolve_options_t* options = nullptr;
    // The free-on-miss flag, the trail flags and the use line come from this skill, while the
    // costs, the throw and the area request come from request->skill.
    const info::skillinf_t* used = nullptr;
    const info::skillinf_t* alternate = nullptr;
    const info::skillinf_t* header = nullptr;
    std::shared_ptr<act::action_t> order;
    std::shared_ptr<unit::unit_t> aimed;
    math::point_t start_position;
    std::array<std::uint8_t, 2> turn_flags{};
    // Lets the use go on without a target, and is handed to the area rules as always_hit.
    bool forced = false;
    std::shared_ptr<main_t> run;
    use_floor_t* floor = nullptr;

    std::unique_ptr<unit_snapshot_t> user_snapshot;
    std::vector<std::unique_ptr<unit_snapshot_t>> owned_snapshots;
    snapshots_t targets;
    std::vector<std::unique_ptr<action_t>> effects;
    footer_ids_t footer_ids;
    std::set<gameid::UNIT_ID> defeated_ids;
    std::vector<std::int32_t> filter_116;
    std::vector<std::int32_t> filter_130;
    std::int32_t result = resolve_result::used;

    unit_list_t target_units;
    bool has_targets = false;
    bool user_out_of_play = false;
    /// 2 once a target reached the effect stage.
    std::int32_t reach = 1;
    bool attacks = false;
    bool happened = false;
    /// Remembered by the use line of an item skill for its item line.
    std::weak_ptr<unit::lower_t> line_item;
    // 0 means no item line, even when line_item is set.
    std::int32_t item_line_id = 0;
    bool pending_line_161 = false;
    std::vector<std::int32_t> user_cells;
    bool user_cells_taken = false;

    // Reads through request, which must be set.
    [[nodiscard]] bool plain() const { return !request->acting_item && request->trap_source == nullptr; }
    [[nodiscard]] act::subject_marks_t& marks_of(gameid::UNIT_ID id) { return order->use.marks[id]; }
    [[nodiscard]] act::subject_t& subject_for(unit::unit_t& target);
    [[nodiscard]] act::subject_t* find_subject(gameid::UNIT_ID id);
    void log(std::int32_t kind, std::u16string text);
};

// The steps, by file.
void write_use_line(use_t& use);
void collect_targets(use_t& use);
void react(use_t& use, act::subject_t& subject, unit_snapshot_t& target);
void settle_trail_and_items(use_t& use);
void settle_costs(use_t& use);
// Spares the item under the same test that waives the costs in settle_costs, so both need the
// order's effects to be complete.
void consume_item(use_t& use);
void summon_beside(use_t& use, act::subject_t& subject, unit_snapshot_t& target);
void split_off_units(use_t& use, act::subject_t& subject, unit_snapshot_t& target);
void replace_by_units(use_t& use, act::subject_t& subject, unit_snapshot_t& target);
void take_captured(use_t& use, act::subject_t& subject, unit_snapshot_t& target);
void dead_to_hide_like(use_t& use);

/// The unit's entries of a passive, in table order.
[[nodiscard]] std::vector<const info::passiveinf_t*> passive_entries(const unit::unit_t& unit, std::int32_t passive);

} // namespace velmora::battle::logic::detail
