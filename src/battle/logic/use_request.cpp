/*
 * Fills the request for one use, by a unit or from a pack slot, and leaves the other fields at
 * their defaults.
 */
#include "battle/logic/use_request.h"

#include "data/tables/skill.h"

namespace velmora::battle::logic {

level_result_ctx_t::level_result_ctx_t(const info::skillinf_t* used, std::int32_t value,
                                       const std::shared_ptr<unit::unit_t>& aimed, std::uint8_t line)
    : skill(used), named_line(line), caller_value(value) {
    if (aimed) {
        aimed_target = aimed;
    }
}

// The item id is the skill record's id, or 0 without a record.
level_result_ctx_t::level_result_ctx_t(std::int32_t slot, const info::skillinf_t* used, std::int32_t value)
    : skill(used), item_id(used ? used->id : 0), item_slot(slot), caller_value(value) {}

} // namespace velmora::battle::logic
