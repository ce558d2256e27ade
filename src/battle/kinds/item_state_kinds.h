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

/// The kinds that change the state of the party's items: curses and appraisals. A NaN scale is the whole mode (every
/// matching item, a sure hit); a number is the single mode (one item drawn, hit with that chance).
namespace velmora::battle::kinds {

/// The item has not been appraised yet: not empty, and partly appraised, or in no state with a record that is not
/// known by nature.
[[nodiscard]] bool unappraised(const data::item_record_t& item);

/// Kind 9: curses the worn items of the target (a non-zero mode word), or lifts their curse.
class curse_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Kind 79: lifts the curse of the user's worn items of one kind, or of all.
class decurse_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 36: appraises the party's items whose identity is still hidden.
class appraise_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;
};

/// Whether an npc should use a curse line on the target.
[[nodiscard]] logic::usefulness_t curse_usefulness(const unit::unit_t& target, const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
