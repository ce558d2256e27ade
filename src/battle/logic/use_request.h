#pragma once

#include "battle/act/order.h"
#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "foundation/util/points.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::data {
struct item_record_t;
}
namespace velmora::battle::unit {
class unit_t;
class lower_t;
class litem_t;
} // namespace velmora::battle::unit

namespace velmora::battle::logic {

/// What a caller asks skill resolution to use, and how. It lives on the caller's stack for one call.
struct level_result_ctx_t {
    /// A use by a unit, aimed at a target or at none.
    level_result_ctx_t(const info::skillinf_t* used, std::int32_t value, const std::shared_ptr<unit::unit_t>& aimed,
                       std::uint8_t line);
    /// An item of the pack, by its slot.
    level_result_ctx_t(std::int32_t slot, const info::skillinf_t* used, std::int32_t value);
    /// An item lying on the floor.
    level_result_ctx_t(const std::shared_ptr<unit::litem_t>& floor_item, const info::skillinf_t* used,
                       std::int32_t value);
    /// A floor item that acts by itself, with a copy of its record.
    level_result_ctx_t(const std::shared_ptr<unit::litem_t>& floor_item, const info::skillinf_t* used,
                       const info::skillinf_t* override_used, std::shared_ptr<const void> further);

    const info::skillinf_t* skill = nullptr;
    const info::skillinf_t* override_skill = nullptr;
    const info::skillinf_t* alternate_skill = nullptr;
    std::int32_t word_a = 0;
    std::int32_t word_b = 0;
    std::int32_t word_c = 0;
    gameid::ITEM_ID item_id = 0;
    std::weak_ptr<unit::lower_t> held_item;
    std::int32_t item_slot = std::numeric_limits<std::int32_t>::min();
    std::shared_ptr<const data::item_record_t> acting_item;
    gameid::UNIT_ID trap_object = 0;
    /// Non-null when the use comes from a trap or a floor object, not from a unit.
    const info::unitinf_t* trap_source = nullptr;
    std::uint8_t named_line = 0;
    std::int32_t actor_name = 0;
    std::uint8_t force = 1;
    std::uint8_t queue_selector = 0;
    std::int32_t order_parameter = 0;
    std::weak_ptr<unit::unit_t> aimed_target;
    std::int32_t word_d = 0;
    std::int32_t word_e = 0;
    std::shared_ptr<const void> further;
    std::int32_t caller_value = 0;
    std::int32_t word_f = 0;
    std::int32_t word_g = 0;
    /// Called with the presentation order's suborders once they are made.
    std::function<void(act::suborder_list_t&)> callback;
    std::int32_t message_id = 0;
    /// A menu has already worked the item that the player chose for this use (tempered it, or added its ability):
    /// the use does not work the worn equipment over again.
    bool chosen_item_worked = false;
    /// The use has turned its own item into another: the item is not spent as well.
    bool used_item_turned = false;
};

struct move_record_t;

/// What the attack and the hit reactions note about one unit during a use.
struct strike_marks_t {
    /// Evaded by passive 36; `evasive` says that the unit holds it.
    bool evaded = false;
    bool evasive = false;
    /// Another unit took the blow: the covering side's race, the covering unit (0 when it is not on the floor) and
    /// the support skill's value.
    bool covered = false;
    gameid::RACE_ID cover_side = 0;
    gameid::UNIT_ID cover_unit = 0;
    double cover_value = 0;
    /// The support question of the endure rule, asked once a use.
    bool endure_asked = false;
    bool endure_flag = false;
    double endure_amount = std::numeric_limits<double>::quiet_NaN();
    /// The largest endure amount shown for the unit; NaN while none.
    double shown_endure = std::numeric_limits<double>::quiet_NaN();
    /// The last hit-point change was held at one hit point.
    bool endured = false;
    bool reflected = false;
    bool damaged = false;
    std::vector<std::int32_t> speech_events;
    /// The done flag of the unit's last damage line.
    std::shared_ptr<bool> line_done;
    /// The unit whose counter felled this one.
    std::shared_ptr<unit::unit_t> felled_by;
    bool conditions_changed = false;
    /// A condition that the ward stops landed on the unit.
    bool receiving_flagged = false;
    /// The cell for which the shield-trap answer in `shielded` was found; none while unasked.
    std::optional<std::pair<std::int32_t, std::int32_t>> shield_cell;
    /// The unit gave a hold this use.
    bool hold_given = false;
    /// The smallest marked condition given to the unit this use (0 none), and how many were given.
    gameid::CONDITION_ID smallest_marked = 0;
    std::int32_t marked_count = 0;
};

/// What the effects of a use leave in a target's snapshot for skill resolution to carry out afterwards.
struct use_marks_t {
    /// A reaction that an effect chose: the skill shown, a value and the unit that acts.
    struct reaction_t {
        gameid::SKILL_ID skill = 0;
        std::int32_t value = 0;
        gameid::UNIT_ID actor = 0;
    } reaction;
    /// The target's passive display changed: its passive change orders follow.
    bool passive_change = false;
    /// The target stood in a zone when the use looked; unset until then.
    std::optional<bool> in_zone;
    /// The cell for which a sweep of floor objects found `in_zone`; a unit that moved since is asked again.
    std::optional<math::point_t> in_zone_cell;
    /// Keeps a trap use from excluding the target.
    bool reaction_guard = false;
    /// The unit that takes the target's place when the target is removed.
    std::weak_ptr<unit::unit_t> removal_reference;
    /// The target becomes one unit of this record, splits into these, or is replaced by these.
    const info::unitinf_t* summon = nullptr;
    std::vector<const info::unitinf_t*> split;
    struct replacement_t {
        std::vector<const info::unitinf_t*> records;
        double hp_factor = 1.0;
        std::int32_t sound = 0;
    };
    std::optional<replacement_t> replacement;
};

/// A unit as one use sees it: the effect kinds read and mark it for the length of the use.
class unit_snapshot_t {
public:
    explicit unit_snapshot_t(std::shared_ptr<unit::unit_t> unit);
    unit_snapshot_t(const unit_snapshot_t&) = delete;
    unit_snapshot_t& operator=(const unit_snapshot_t&) = delete;
    unit_snapshot_t(unit_snapshot_t&&) noexcept;
    ~unit_snapshot_t();

    std::shared_ptr<unit::unit_t> unit;
    unit::unit_t* raw = nullptr;
    /// Taken at construction, and read again when a change of hit points reports a new maximum.
    double max_hp = 0;
    /// 1 when the unit's second side byte is set.
    std::int32_t opposing = 0;
    /// 2 for a key unit, else the opposing flag.
    std::int32_t side_code = 0;
    std::array<double, 4> stats{};
    strike_marks_t strike;
    bool low_hp = false;
    bool present = false;

    // Marks of the use.
    bool avoided = false;
    bool avoided_again = false;
    bool taken_object = false;
    /// The unit stands alone on a shield trap (the cached answer of `on_shield_trap`).
    bool shielded = false;
    /// An attack marked the target to spend a charge of its shield condition.
    bool shield_mark = false;
    bool stolen = false;
    bool taken = false;
    bool defeated = false;
    bool bad_condition = false;
    bool extra_step = false;
    /// An effect changed the party's values: the party's gauges are shown again.
    bool party_changed = false;
    std::int32_t status_result = 0;
    std::int32_t result_kind = 0;
    std::int32_t removal_kind = 0;
    double damage_taken = 0;
    gameid::SKILL_ID chosen_support = 0;
    std::vector<std::u16string> pending_lines;
    std::unique_ptr<move_record_t> move;
    use_marks_t use;
};

/// The avoidance marks or the taken-object mark is set: each gives a log line.
[[nodiscard]] bool has_log_mark(const unit_snapshot_t& snapshot);
/// Changes the unit's hit points, with the snapshot's maximum as the limit.
void apply_hp_change(unit_snapshot_t& snapshot, double amount);
[[nodiscard]] bool unit_is_down(const unit_snapshot_t& snapshot);
[[nodiscard]] double unit_stat(const unit_snapshot_t& snapshot);

/// The sum of the values of the unit's entries of the passive that its conditions allow.
[[nodiscard]] double unit_passive_sum(const unit::unit_t& unit, std::int32_t passive);

} // namespace velmora::battle::logic
