/*
 * Keeps two process-wide tables for the npc skill use, each a function-local static built on its
 * first call. Both come back as mutable references, so whatever is connected or added later is
 * seen by each later caller.
 */
#include "battle/ai/skill_use_hooks.h"

#include "battle/logic/condition_kinds.h"
#include "battle/logic/use_request.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

namespace velmora::battle::ai {

skill_use_hooks_t& skill_use_hooks() {
    static skill_use_hooks_t hooks;
    return hooks;
}

std::map<std::int32_t, kind_usefulness_t>& kind_usefulness_tests() {
    static std::map<std::int32_t, kind_usefulness_t> tests = [] {
        const kind_usefulness_t condition = [](unit::unit_t& user, unit::unit_t& target,
                                               const info::skillinf_t& definition, std::int32_t /*mode*/) {
            // shared_from_this needs a unit already owned by a shared_ptr; for one on the stack it
            // throws std::bad_weak_ptr.
            const auto share = [](unit::unit_t& unit) {
                return std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
            };
            const logic::unit_snapshot_t from(share(user));
            const logic::unit_snapshot_t to(share(target));
            return logic::condition_usefulness(definition, from, to);
        };
        return std::map<std::int32_t, kind_usefulness_t>{
            {2, condition}, {4, condition}, {5, condition}, {61, condition}};
    }();
    return tests;
}

} // namespace velmora::battle::ai
