#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <memory>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// Two hostile units come together: a partner of a given kind is drawn next to the hit target, or both merge into a
/// unit of a third kind.
namespace velmora::battle::logic {

struct partner_search_t {
    bool ok = false;
    std::vector<std::shared_ptr<unit::unit_t>> partners;
};

/// The first live hostile unit of the partner kind in id order, other than the target; it must be an npc.
[[nodiscard]] partner_search_t find_partners(const unit::unit_t& target, const info::skillinf_t& line);

/// Kind 22.
class combine_t final : public action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, unit_snapshot_t& target) override;
};

/// Whether an npc should combine now: its chance grows with the count of its waiting turns, or of the partners' hits.
[[nodiscard]] bool combine_partners(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line,
                                    std::int32_t mode);
[[nodiscard]] usefulness_t combine_useful(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line,
                                          std::int32_t mode);

/// The chance line of a count: from c0 at a0 to c1 at a1, not clamped.
[[nodiscard]] double combine_chance(double count, float a0, float a1, float c0, float c1);

} // namespace velmora::battle::logic
