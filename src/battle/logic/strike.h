#pragma once

#include "battle/logic/action.h"
#include "battle/logic/use_request.h"
#include "battle/system/main.h"
#include "foundation/util/hook.h"
#include "store/passives/queries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::act {
struct gauge_changes_t;
struct hp_ex;
} // namespace velmora::battle::act
namespace velmora::data {
struct item_record_t;
}

/// What every effect kind shares, and the attack: the passive source, stats by id, the endure rule, the damage roll
/// and its application with the reactions to a hit.
namespace velmora::battle::logic {

/// Where a kind asks for passives: a table made for the use, or, without one, the unit itself.
class passive_source_t {
public:
    using table_t = std::map<std::int32_t, data::passive_counts_t>;

    explicit passive_source_t(const unit::unit_t* unit) : unit_(unit) {}
    passive_source_t(const unit::unit_t* unit, std::shared_ptr<const table_t> table)
        : unit_(unit), table_(std::move(table)) {}

    [[nodiscard]] bool has(std::int32_t id) const;
    [[nodiscard]] data::passive_counts_t records_of(std::int32_t id) const;
    /// Asks the predicate of each entry of `id`, as many times as the entry counts, until one answers true.
    [[nodiscard]] bool any_of(std::int32_t id, const std::function<bool(const info::passiveinf_t&)>& predicate) const;
    /// Stands in another table for the rest of one roll; null gives the unit back.
    void replace_table(std::shared_ptr<const table_t> table) { table_ = std::move(table); }
    /// Asks the passives of a used item instead, for an item attack; null gives the unit back.
    void use_item(const data::item_record_t* item) { item_ = item; }
    [[nodiscard]] const unit::unit_t* unit() const { return unit_; }

private:
    const unit::unit_t* unit_;
    std::shared_ptr<const table_t> table_;
    const data::item_record_t* item_ = nullptr;
};

/// The record's value for a rank of unit: its float at 0x20 + 4 x rank.
[[nodiscard]] double rank_value(const info::passiveinf_t& record, std::int32_t rank);
/// 2 for a boss, 1 for any other unit of the enemies' side, else 0.
[[nodiscard]] std::int32_t rank_of(const unit::unit_t& unit);
[[nodiscard]] std::int32_t kin_of(const unit::unit_t& unit);

/// Stats by id: 1 to 4 the captured block, 5 and 6 maxima, 7 to 9 the party's caps, 10 hit points, 11 to 13 the
/// party's MP, TP and DP, 14 to 26 the other's 1 to 13, 28 the level. Any other id answers the fallback.
[[nodiscard]] double combatant_stat(const unit_snapshot_t& self, const unit_snapshot_t* other, std::int32_t id,
                                    double fallback);
[[nodiscard]] double unit_stat_of(const unit_snapshot_t& self, const unit_snapshot_t* other, std::int32_t id);

inline constexpr std::int32_t stat_hp = 10;
inline constexpr std::int32_t stat_other_hp = 23;

/// Writes a stat; true only for hit points (23), which pass the endure rule with an old value of 1.
bool set_stat(unit_snapshot_t& snapshot, std::int32_t id, double value);

/// The part of a use's presentation record of one unit that a change of hit points writes: the shared change record
/// and the down word; for a target's record also the changes of the party's values.
struct hp_record_t {
    std::shared_ptr<act::hp_ex>* hp = nullptr;
    std::int32_t* down = nullptr;
    std::unique_ptr<act::gauge_changes_t>* gauges = nullptr;
};

/// Records a change for presentation: of hit points (id 23), after the endure rule, or of the party's MP, TP or third
/// value (24 to 26) in a target's record.
void record_stat_change(hp_record_t record, unit_snapshot_t& target, std::int32_t id, double new_value, double delta,
                        double old_value);

/// A unit that falls below one hit point from one or more stays at exactly 1 when passive 155 or a support skill lets
/// it; `endured` tells the caller. The support question is asked once a use.
bool endure_test(unit_snapshot_t& snapshot, double& new_hp, double old_hp, bool& endured);
/// The same, and the largest endure amount of the support skills is kept for the presentation.
bool endure_into_subject(unit_snapshot_t& snapshot, double& new_hp, double old_hp, bool& endured);

/// The unit stands alone on a cell with a shield trap (a zone trap, effect class 5): nothing of a use reaches it.
/// The answer is kept in the snapshot for the cell it was asked for.
[[nodiscard]] bool on_shield_trap(unit_snapshot_t& snapshot, main_t::lowers_t& lowers);

/// The lines of a skill in the order in which they take effect: those marked to come first, the main record, the
/// rest, each group by file order.
[[nodiscard]] std::vector<const info::skillinf_t*> skill_lines(const info::skillinf_t& main_record);

/// What the battle gives the attack that is built elsewhere. While a hook is empty the attack answers as though the
/// thing did not exist: no rule flags, no support skills, no log.
struct strike_hooks_t {
    /// Bit 2: the player's side is never killed by a hit; bit 4: it takes one damage at most.
    hook_t<std::uint32_t()> floor_rule_flags;
    /// The four growth values of a trap at the floor's level.
    hook_t<std::array<double, 4>(const info::unitinf_t& trap)> trap_growth;
    /// The support skills of a unit asked for an event: whether one fires, its amount (NaN none) and its value. For a
    /// cover (event 154) the third argument chooses each entry's chance: 0 its float at 0x20 (a physical line), 1 at
    /// 0x24 (a magical one), 2 the larger of the two (both); other events pass 0. `skill` is the one that fired, which
    /// the unit then uses as its answer to the use.
    struct support_answer_t {
        bool fired = false;
        double amount = 0;
        gameid::RACE_ID race = 0;
        bool no_value = false;
        gameid::SKILL_ID skill = 0;
    };
    hook_t<support_answer_t(unit::unit_t& unit, std::int32_t event, double rate)> support;
    /// The battle's bogey, for a cover by the other of the two heroes.
    hook_t<unit::unit_t*()> bogey;
    /// An npc controller's counters: the hits taken, its knock-out number and the side bits of those that struck it.
    /// Null members for a unit without them.
    struct npc_counters_t {
        std::int32_t* hits = nullptr;
        std::int32_t* knock_out = nullptr;
        std::int32_t* attackers = nullptr;
    };
    hook_t<npc_counters_t(unit::unit_t& npc)> npc_counters;
    /// The streak counter of a unit's controller that passive 79 reads.
    hook_t<std::int32_t(const unit::unit_t& unit)> streak;
    /// Appends a log line to the use's order, with the shared flag that the presentation sets when it is done.
    hook_t<void(act::action_t* order, std::u16string text, std::shared_ptr<bool> done)> log_line;
    /// The condition-change orders of a unit whose conditions a hit changed, from the condition ids it had before.
    hook_t<void(act::action_t* order, unit::unit_t& unit, const std::vector<gameid::CONDITION_ID>& before)>
        condition_orders;
    /// The same for a target of a use whose conditions an effect gave or took: the target's display is marked as
    /// changed, and the change is shown in the use's performance.
    hook_t<void(act::action_t* order, unit_snapshot_t& target, const std::vector<gameid::CONDITION_ID>& before)>
        target_conditions;
    /// Pushes a singly or effect suborder: kind 0 effect, 1 singly.
    hook_t<void(act::action_t* order, std::int32_t kind, std::int32_t id, const unit::unit_t& user, double delay)>
        presentation;
    /// The current floor's kind; 3 is a boss floor.
    hook_t<std::int32_t()> floor_kind;
    /// Condition 0x24000014 on the player: its cursed worn items lose one of their counters, with their log lines.
    hook_t<void(act::action_t* order, unit::unit_t& player)> wear_cursed_items;
    /// Redraws a unit's condition marks.
    hook_t<void(act::action_t* order, unit::unit_t& unit)> condition_marks;
    /// The unit has a living party member after it.
    hook_t<bool(const unit::unit_t& unit)> has_next_member;
    /// Visits a snapshot of every unit of the battle, in the order of their ids.
    hook_t<void(const std::function<void(unit_snapshot_t&)>& visit)> each_unit;
    /// The attack value of a used item, from the attacker's stat that its kind chooses.
    hook_t<double(const data::item_record_t& item, double stat)> item_attack_value;
    /// Condition 0x24000012 sets an npc controller's alarm counter.
    hook_t<void(unit::unit_t& npc, std::int32_t turns)> set_alarm;
    /// The passives of a used item, for an item attack and the inflicting kind of an item use.
    hook_t<data::passive_counts_t(const data::item_record_t& item, std::int32_t passive)> item_passives;
};

[[nodiscard]] strike_hooks_t& strike_hooks();

/// The counters of an npc's controller; all null for any other unit.
[[nodiscard]] strike_hooks_t::npc_counters_t npc_counters(unit::unit_t& unit);
/// The counter's value, 0 without one.
[[nodiscard]] inline std::int32_t value_of(const std::int32_t* counter) {
    return counter ? *counter : 0;
}

} // namespace velmora::battle::logic
