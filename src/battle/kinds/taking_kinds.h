#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <cstdint>

namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::data {
struct item_record_t;
}
namespace velmora::info {
struct unitinf_t;
}

/// The kinds that move something from the target to the user: transferable conditions, one item, money. Thieves of
/// the enemies keep what they take and run; the party puts it into its pack or purse. Passive 12 protects the
/// player's side from theft.
namespace velmora::battle::kinds {

/// The target has a transferable condition that the user may take.
[[nodiscard]] bool has_transferable(const unit::unit_t& user, const unit::unit_t& target);
/// The user may steal from the target at all.
[[nodiscard]] bool can_steal(const unit::unit_t& user, const unit::unit_t& target);
/// The target has something that the thief's race would take.
[[nodiscard]] bool has_loot(const unit::unit_t& target, const info::unitinf_t* thief);
/// An item of the party's pack fits: a free record, or stacks that take its whole count.
[[nodiscard]] bool fits_pack(const data::item_record_t& item);
/// How much more money the user can keep.
[[nodiscard]] std::int32_t money_room(const unit::unit_t& user);
[[nodiscard]] bool can_take(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] bool has_funds(const unit::unit_t& target, const info::skillinf_t& definition);

/// Kind 23: moves the target's transferable conditions onto the user.
class oust_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 37: takes one item.
class steal_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    /// Hands a stolen item to the user: an enemy carries it, the party packs it. False when it cannot.
    bool give_stolen_item(logic::unit_snapshot_t& target, data::item_record_t item, std::int32_t text);

private:
    /// Whether the user can take the item; asked before anything leaves its owner.
    [[nodiscard]] bool can_give_stolen(const data::item_record_t& item) const;
    bool steal_from_party(logic::unit_snapshot_t& target);
    bool steal_from_enemy(logic::unit_snapshot_t& target);
};

/// Kind 62: takes money.
class take_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    /// Hands money to the user; false when nothing was gained.
    bool give_money(logic::unit_snapshot_t& target, std::int32_t amount);
};

[[nodiscard]] logic::usefulness_t oust_usefulness(const unit::unit_t& user, const unit::unit_t& target);
/// `flag` 1 makes a key enemy pass over a target with nothing to take rather than keep it as a fall-back.
[[nodiscard]] logic::usefulness_t steal_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                                   const info::skillinf_t& definition, std::int32_t flag);
[[nodiscard]] logic::usefulness_t take_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                                  const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
