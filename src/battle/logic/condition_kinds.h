#pragma once

#include "battle/logic/attack.h"
#include "battle/logic/usefulness.h"
#include "battle/unit/object.h"
#include "store/passives/timed.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora::data {
struct item_record_t;
}
namespace velmora::info {
struct conditioninf_t;
}

/// The effect kinds that give, copy, show and cure conditions, and what they share: the receive test, the resistance
/// roll and the adding of a condition with its duration.
namespace velmora::battle::logic {

/// The words of a condition line from 0x20 on.
struct condition_line_t {
    gameid::CONDITION_ID condition = 0;
    /// By the receiver's rank; the smallest int takes the record's table.
    std::array<std::int32_t, 3> durations{};
    /// The row of the record's duration table.
    std::int32_t power = 0;
    float near_chance = 0;
    float far_chance = 0;
    float extra_duration = 0;
    std::int32_t announce = 0;

    [[nodiscard]] static condition_line_t of(const info::skillinf_t& line);
};

/// The up-front landing test of a condition: 1 always lands, 0 the resistance roll decides, -1 it does not land.
using landing_test_t = std::function<std::int32_t(unit_snapshot_t& target, const info::conditioninf_t& record)>;

/// A weapon that the wearer (a race id) wears and whose counter can still wear down, as the cursed wear needs: the
/// counter stays above the negative of the largest stack.
[[nodiscard]] bool wears_down(const data::item_record_t& item, gameid::RACE_ID wearer);

/// Whether the unit can receive the condition at all. `user` may be null.
[[nodiscard]] bool can_receive(const unit_snapshot_t& target, const info::conditioninf_t* record,
                               const unit_snapshot_t* user);
/// True when the condition lands.
[[nodiscard]] bool resist_roll(const landing_test_t& landing, unit_snapshot_t& target,
                               const info::conditioninf_t& record, const unit_snapshot_t* user, bool forced);
/// A landing chance p as the tests take it: 1 for 100 or more, else a draw decides between 0 and -1.
[[nodiscard]] std::int32_t landing_from_chance(double p, const unit::unit_t& target);

/// The receiver's rank for a record: rank 1 counts as 2 for some conditions on boss floors.
[[nodiscard]] std::int32_t receiving_rank(const unit::unit_t& receiver, const info::conditioninf_t& record);

struct given_condition_t {
    std::int32_t facing = -1;
    data::condition_ids_t before;
    data::condition_ids_t after;
    bool landed = false;
    /// The duration that was granted.
    std::int32_t duration = 0;
};
/// Settles the duration and grants the condition's rows to the unit, with the side effects of a landing. A duration
/// of the smallest int takes the record's table at the power's row.
given_condition_t give_condition(unit::unit_t& giver, unit::unit_t& receiver, const info::conditioninf_t& record,
                                 std::int32_t power, std::int32_t duration, std::int32_t bonus);

/// The log line (btText id, 0 none) and speech event (0 none) of a condition change.
struct condition_message_t {
    std::int32_t line = 0;
    std::int32_t speech = 0;
};
[[nodiscard]] condition_message_t condition_message(gameid::CONDITION_ID id, bool changed, bool was_present);

/// What a condition kind needs of its use: the use's view and the line.
struct condition_use_t {
    strike_use_t use;
    const info::skillinf_t* line = nullptr;
    landing_test_t landing;
    /// Told when the target reflects the line and none of it comes back: the reflection has just been logged.
    std::function<void()> reflected;
};

/// Adds one condition to a unit, logs it and builds its change orders; answers {attempted, landed}.
std::pair<bool, bool> add_condition_to_unit(const condition_use_t& use, unit_snapshot_t& receiver,
                                            unit_snapshot_t* giver, const info::conditioninf_t& record,
                                            std::int32_t power, std::int32_t duration, std::int32_t bonus,
                                            std::u16string announce = {}, std::u16string landing_line = {});
/// Gives the records to the receiver; true when one was attempted. With `reflect_log` the giver sent them back, and
/// its reflection is noted first.
bool give_condition_list(const condition_use_t& use, unit_snapshot_t& receiver, unit_snapshot_t& giver,
                         const std::vector<const info::conditioninf_t*>& records, bool reflect_log);

/// The condition-change orders, the message and the speech of a change of the receiver's conditions.
void condition_change_orders(const condition_use_t& use, unit_snapshot_t& receiver, const info::conditioninf_t& record,
                             const data::condition_ids_t& before, bool announced);

/// The landing test of a condition line: its near chance, or its far chance for a target that is not beside the user,
/// raised by the user's potency.
[[nodiscard]] std::int32_t line_landing(const info::skillinf_t& line, unit_snapshot_t& target,
                                        const unit_snapshot_t* user, const info::conditioninf_t& record);
/// The hit test of a condition line, remembered in `hit_memo`; a reflected line only asks whether the target can
/// receive it.
[[nodiscard]] bool line_condition_hits(const condition_use_t& use,
                                       std::map<gameid::UNIT_ID, std::int32_t>& reflect_memo,
                                       std::map<gameid::UNIT_ID, std::int32_t>& hit_memo, unit_snapshot_t& target);
/// Kind 4 on one target: the line's condition, or, reflected, its reflect list back onto the user.
bool give_line_condition(const condition_use_t& use, std::map<gameid::UNIT_ID, std::int32_t>& reflect_memo,
                         std::map<gameid::UNIT_ID, std::int32_t>& hit_memo, unit_snapshot_t& target,
                         std::int32_t outcome);
/// Kind 5 on one target, for a line that names no sides; true when it applied.
bool refresh_target(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome);
/// Kind 5 on a unit of the floor, for a line that names the sides it cures.
bool refresh_far(const condition_use_t& use, unit_snapshot_t& unit);
/// Kind 6.
bool show_marks(const condition_use_t& use, unit_snapshot_t& target);
/// Kind 61.
bool copy_user_conditions(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome);

/// After the holder has moved, the unit it holds follows to the cell of the holder's area nearest to the centre of
/// where the held unit shows; `moved` hears of the held unit's old and new area when it changed.
void follow_hold(unit::unit_t& holder, const std::function<void(unit::unit_t& held, const unit::cell_rect_t& before,
                                                                const unit::cell_rect_t& after)>& moved);

/// The usefulness of a condition, refresh, copy or attack line for a target.
[[nodiscard]] usefulness_t condition_usefulness(const info::skillinf_t& line, const unit_snapshot_t& user,
                                                const unit_snapshot_t& target);

/// The passive entry that an inflicting kind is applying: its condition, bonus and the rates by rank.
struct inflict_entry_t {
    gameid::CONDITION_ID condition = 0;
    std::int32_t duration = 0;
    std::int32_t power = 0;
    std::array<double, 3> rates{};
};

/// The landing test of an inflicted condition: the entry's rate for the target's rank.
[[nodiscard]] std::int32_t inflict_landing(const inflict_entry_t& entry, const unit::unit_t& target);
/// A hit gives the conditions of the user's passive 2 (those of the used weapon for an item use).
bool inflict_conditions(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome,
                        inflict_entry_t& working);
/// The user gives itself the conditions of its passive 62 when it acts. True.
bool inflict_on_self(const condition_use_t& use, inflict_entry_t& working);
/// One of the line's three conditions, drawn, for a user with passive 78.
bool greed_give(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome);
/// Units that were given marked conditions and hold passive 114 take its conditions, with one log line.
bool react_to_marked(const condition_use_t& use, const snapshots_t& targets);
/// A user that gave a hold and holds passive 120 takes its conditions.
bool react_to_hold(const condition_use_t& use);

/// A condition kind with the landing test of its line.
class base_add_condition_t : public action_t {
public:
    using action_t::action_t;
    [[nodiscard]] virtual std::int32_t landing_test(unit_snapshot_t& target, const info::conditioninf_t& record);

    [[nodiscard]] condition_use_t condition_use();
};

/// Kind 4: gives its line's condition to a target that is hit.
class condition_t final : public base_add_condition_t, public has_is_hit_t {
public:
    using base_add_condition_t::base_add_condition_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
    [[nodiscard]] bool is_hit(unit_snapshot_t& target) override;
    [[nodiscard]] std::int32_t landing_test(unit_snapshot_t& target, const info::conditioninf_t& record) override;
};

/// Kind 5: cures the line's condition, or every cleansable one.
class refresh_t final : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;

private:
    [[nodiscard]] condition_use_t refresh_use();
};

/// Kind 6: redraws the target's condition marks.
class balloon_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Kind 61: copies the user's copyable conditions onto the target.
class copy_conditions_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Kind 28, and the one that resolution adds for the attack lines that ask for it.
class inflict_t final : public base_add_condition_t, public has_global_before_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
    [[nodiscard]] std::int32_t landing_test(unit_snapshot_t& target, const info::conditioninf_t& record) override;
    bool before_compute(const snapshots_t& targets) override;

    inflict_entry_t working;
};

/// Kind 47.
class greed_t final : public base_add_condition_t {
public:
    using base_add_condition_t::base_add_condition_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Made by resolution when the user or a target holds passive 114.
class bad_condition_t final : public base_add_condition_t, public has_global_after_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;
};

/// Made by resolution when the user holds passive 120.
class hug_condition_t final : public base_add_condition_t, public has_global_after_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;
    bool after_compute(const snapshots_t& targets, std::int32_t progress) override;
};

/// Kind 24: a line that takes part in the hit decision, so that its targets count as struck, and changes nothing in
/// them.
class mutant_t final : public action_t {
public:
    using action_t::action_t;
};

/// Kind 91: takes effect without doing anything.
class nothing_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t&, unit_snapshot_t&) override { return true; }
};

/// The makers that resolution calls itself. The bad-condition and hug-condition makers stand in their built-in
/// definition, made once and shared by every object they make, for the caller's.
using effect_maker_t = decltype(effect_kind_entry_t::make);
[[nodiscard]] std::unique_ptr<action_t> make_inflict(act::action_t& order, unit_snapshot_t& user,
                                                     footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                     const info::skillinf_t& definition,
                                                     const info::skillinf_t* header);
[[nodiscard]] std::unique_ptr<action_t> make_nothing(act::action_t& order, unit_snapshot_t& user,
                                                     footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                     const info::skillinf_t& definition,
                                                     const info::skillinf_t* header);
[[nodiscard]] std::unique_ptr<action_t> make_bad_condition(act::action_t& order, unit_snapshot_t& user,
                                                           footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                           const info::skillinf_t& definition,
                                                           const info::skillinf_t* header);
[[nodiscard]] std::unique_ptr<action_t> make_hug_condition(act::action_t& order, unit_snapshot_t& user,
                                                           footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                           const info::skillinf_t& definition,
                                                           const info::skillinf_t* header);
/// The built-in definitions: kinds 60 and 64, numbers that no table line makes.
[[nodiscard]] const info::skillinf_t& bad_condition_definition();
[[nodiscard]] const info::skillinf_t& hug_condition_definition();

/// The condition kinds built here, by kind number.
[[nodiscard]] std::vector<effect_kind_entry_t> condition_effect_kinds();

} // namespace velmora::battle::logic
