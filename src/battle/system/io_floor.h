#pragma once

#include "battle/system/main.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velmora::data {
struct item_record_t;
}
namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::logic {
struct level_result_ctx_t;
}
namespace velmora::battle::unit {
class valet_unit_t;
class litem_t;
class ltrap_t;
} // namespace velmora::battle::unit

/// What the game-state interface's operations share: the floor they act on, looked up anew for every call, and the
/// small steps of presentation that several of them push.
namespace velmora::battle::io_detail {

/// The floor run and its player unit, as one call sees them. Empty once the floor run has ended.
struct floor_t {
    std::shared_ptr<main_t> run;
    std::shared_ptr<unit::player_unit_t> player;

    [[nodiscard]] explicit operator bool() const { return run != nullptr; }
    [[nodiscard]] system_t& system() const { return run->system(); }
};

[[nodiscard]] floor_t floor_of(const std::weak_ptr<main_t>& run);

/// The player unit's own id: the first field of its current record.
[[nodiscard]] std::int32_t unit_id_of(const unit::unit_t& unit);
/// The companion unit on the floor whose store entry is the id; null when none.
[[nodiscard]] std::shared_ptr<unit::valet_unit_t> find_companion(const system_t& system, std::int32_t unit_id);
/// The companion stands on the floor with at least one hit point.
[[nodiscard]] bool companion_present(const system_t& system, std::int32_t unit_id);

/// A line of the battle log, carrying the program-wide sequence counter.
void push_log(main_t& run, const std::u16string& text);
/// The player's hit-point gauge is drawn again.
void push_hp_refresh(main_t& run);

/// The carried item at the index; null outside the list.
[[nodiscard]] const data::item_record_t* pack_item(std::size_t index);
/// The item's own skill: the skill record under the item's id.
[[nodiscard]] const info::skillinf_t* item_skill(std::int32_t item_id);
/// The item's static record is absent or of a kind that can be used.
[[nodiscard]] bool usable_kind(const data::item_record_t& item);
/// Its id is known and nothing says what it is yet.
[[nodiscard]] bool needs_identification(const data::item_record_t& item);
/// Every carried record of the id becomes known, and so does the id for the rest of the expedition.
void identify_id(std::int32_t id);

// Handing the player's turn to the floor run.

/// The use goes to the floor run as the player's action, with the menu's input.
void perform_player_action(const floor_t& floor, inputter::state_t& input, logic::level_result_ctx_t context);
/// The player's normal attack toward its facing.
void perform_own_attack(const floor_t& floor, inputter::state_t& input);

// What lies on the player's cells.

/// The item that the view names: first one that matches it exactly, else one that equals it.
[[nodiscard]] std::shared_ptr<unit::litem_t> find_floor_item(const floor_t& floor, const data::item_record_t& view);
/// The trap whose current record is the one given.
[[nodiscard]] std::shared_ptr<unit::ltrap_t> find_trap_underfoot(const floor_t& floor, const info::unitinf_t& record);

} // namespace velmora::battle::io_detail
