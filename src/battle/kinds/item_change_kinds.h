#pragma once

#include "battle/logic/action.h"
#include "data/random/xorshift.h"

#include <cstdint>

namespace velmora::data {
struct item_record_t;
}

/// The kinds that change items rather than units: the used sweet becomes another item, worn equipment is refined or
/// gains an ability, and flammable items burn.
namespace velmora::battle::kinds {

/// Kind 78: turns the used item into an item of another kind, drawn from those that may come out of sweets.
class sweets_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;

private:
    /// Steps 3 to 8 on the record found: the draw, the identification marks, the change and its message.
    bool turn_into_sweets(data::item_record_t& item);
};

/// Kind 14: raises the refinement of a worn item of one kind.
class refine_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 15: adds an ability to the user's worn weapons.
class append_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 18: burns flammable items of the pack or of what enemies carry.
class cremation_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// How many items one owner loses to a cremation, 0 to 3; each draw a fresh one from the engine.
[[nodiscard]] std::int32_t cremation_count(Xorshift::xorshift_t<32>& engine, const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
