#pragma once

#include "battle/logic/strike.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

namespace velmora::data {
struct item_record_t;
}

namespace velmora::battle::logic {

/// One roll of damage by an attacker against a defender. The counter skills and the npcs' preview roll without a
/// subject: no critical and no heavy hit then.
struct roll_request_t {
    unit_snapshot_t* attacker = nullptr;
    passive_source_t* source = nullptr;
    unit_snapshot_t* defender = nullptr;
    double defender_hp = 0;
    const info::skillinf_t* line = nullptr;
    const info::skillinf_t* header = nullptr;
    const data::item_record_t* item = nullptr;
    const info::unitinf_t* trap_source = nullptr;
    /// The subject's outcome and critical byte, when the roll is for a target of a use.
    std::int32_t* outcome = nullptr;
    bool* critical = nullptr;
    /// The use's order flag (bit 2 of the order's flag byte).
    bool order_flag = false;
    bool reflected = false;
    /// The roll belongs to a use, which may then find a heavy hit.
    bool in_use = false;
};

struct roll_result_t {
    /// Truncated toward zero; a critical or certain kill gives the largest double below a bound.
    double damage = 0;
    /// The line counts as a skill result: some passives apply only then.
    bool skill_result = false;
    bool critical = false;
};

[[nodiscard]] roll_result_t roll_damage(const roll_request_t& request);
/// The line is direct for the attacker: physical, or magical for an attacker whose race attacks by magic.
[[nodiscard]] bool direct_line(const info::skillinf_t& line, const unit::unit_t& attacker);
/// The heavy-hit and critical chances of a line's rates; rates adding up to 100 or more share between the two.
[[nodiscard]] std::pair<double, double> heavy_and_critical(const info::skillinf_t& line);
/// Whether the defender takes a heavy hit; advances the heavy-hit word for a direct line.
[[nodiscard]] bool heavy_hit_test(const roll_request_t& request, bool skill_result);

/// What the attack reads of its use, and the view of the use's order that the damage writes.
struct strike_use_t {
    act::action_t* order = nullptr;
    /// Bit 0 the first flag, bit 2 the order flag.
    std::uint8_t flags = 0;
    /// The order's own record of the user.
    hp_record_t user_record;
    /// The units (by id and cell) whose reflection is already logged in this order.
    std::set<std::pair<gameid::UNIT_ID, std::int32_t>>* reflect_logged = nullptr;
    /// The use's first skill record, its header line, the item and the trap source.
    const info::skillinf_t* skill = nullptr;
    const info::skillinf_t* header = nullptr;
    const data::item_record_t* item = nullptr;
    const info::unitinf_t* trap_source = nullptr;
    /// The user's snapshot.
    unit_snapshot_t* user = nullptr;
    /// What the use names as its source in announcements (a race, trap, item or skill id); 0 none.
    std::int32_t source_name = 0;
};

/// Reflection: 0 none, 1 by passive 101, 2 by passive 137. The answer is kept per target for the use.
[[nodiscard]] std::int32_t reflect_test(const strike_use_t& use, const info::skillinf_t& line,
                                        std::map<gameid::UNIT_ID, std::int32_t>& memo, unit_snapshot_t& target);

/// The attack's hit roll: true for a miss. Certain kills hit any living target; passive 36 evades direct physical
/// lines that it does not reflect by chance; support skills cover, passive 105 avoids, and the line's miss rate
/// draws last.
[[nodiscard]] bool hit_roll_misses(const info::skillinf_t& line, unit_snapshot_t& target, const strike_use_t& use,
                                   std::map<gameid::UNIT_ID, std::int32_t>& memo);
/// A gang attack: the companions next to the target roll in the user's place, and their damage adds up. None when
/// no companion stands beside it.
[[nodiscard]] std::optional<roll_result_t> gang_damage(const info::skillinf_t& line, unit_snapshot_t& target,
                                                       const snapshots_t& targets, const strike_use_t& view,
                                                       double target_hp);

/// One hit's damage as the application takes it.
struct damage_t {
    /// The receiver's presentation record: the target's, or the order's user record when the damage was reflected.
    hp_record_t record;
    /// Whether `record` is a target's record, which counter skills answer.
    bool per_target = true;
    unit_snapshot_t* receiver = nullptr;
    unit_snapshot_t* source = nullptr;
    passive_source_t* passives = nullptr;
    double receiver_hp = 0;
    double damage = 0;
    bool skill_result = false;
    bool critical = false;
    bool heavy_hit = false;
    bool order_flag = false;
    bool reflected = false;
};

/// The change of hit points that a log line shows, from the record's truncated values.
[[nodiscard]] std::int32_t displayed_change(const act::hp_ex& record, bool endured);

/// Logs that a unit reflected the use, once for each unit (by id and cell) in an order.
void log_reflection(const strike_use_t& use, const unit::unit_t& reflecting);

/// Takes the damage off the receiver, logs it and runs the reactions to the hit. Always true.
bool apply_damage(const strike_use_t& use, const info::skillinf_t& line, const damage_t& hit);
/// The receiver answers the hit with the counter skills of its passive 46.
void counter_skill(const strike_use_t& use, const info::skillinf_t& line, unit_snapshot_t& receiver, double damage);

/// Effect kind 2.
class attack_t final : public action_t, public has_is_hit_t, public has_global_before_compute_t {
public:
    using action_t::action_t;

    bool compute(act::subject_t& subject, unit_snapshot_t& target, const snapshots_t& targets) override;
    [[nodiscard]] bool is_hit(unit_snapshot_t& target) override;
    bool before_compute(const snapshots_t& targets) override;
    [[nodiscard]] bool counts_as_use() const override { return false; }

    /// The view of the use that the rules take; tests make their own.
    [[nodiscard]] strike_use_t strike_use();

    /// Computes one target with a view of its presentation record.
    bool strike(hp_record_t record, std::int32_t& outcome, bool& critical, unit_snapshot_t& target,
                const snapshots_t& targets, const strike_use_t& use);
    /// The hit roll; true for a miss.
    [[nodiscard]] bool misses(unit_snapshot_t& target, const strike_use_t& use);
};

/// The effect kinds built here, by kind number, for the table of kinds.
struct effect_kind_entry_t {
    std::int32_t id = 0;
    std::unique_ptr<action_t> (*make)(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                      level_result_ctx_t& request, const info::skillinf_t& definition,
                                      const info::skillinf_t* header) = nullptr;
};
[[nodiscard]] std::vector<effect_kind_entry_t> damage_effect_kinds();

/// Hands every kind built with the attack, the conditions among them, to the table of kinds through its entry
/// functions: `set` for the kinds that lines name (`set_effect_kind`), `set_resolution` for those that resolution
/// makes itself (`set_resolution_kind`).
void register_damage_kinds(
    const std::function<bool(std::int32_t id, decltype(effect_kind_entry_t::make) make)>& set,
    const std::function<bool(std::int32_t id, decltype(effect_kind_entry_t::make) make)>& set_resolution);
/// The same into the battle's own table of kinds; the battle calls it once before its first use.
void connect_damage_kinds();

} // namespace velmora::battle::logic
