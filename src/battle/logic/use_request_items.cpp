/*
 * Builds a skill-use context around a floor item, which may be null: the item id then becomes 0.
 */
#include "battle/logic/use_request.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"

namespace velmora::battle::logic {

level_result_ctx_t::level_result_ctx_t(const std::shared_ptr<unit::litem_t>& floor_item, const info::skillinf_t* used,
                                       std::int32_t value)
    : skill(used), item_id(floor_item ? floor_item->item.id : 0), held_item(floor_item), caller_value(value) {}

// acting_item is a new copy of the item record made here, so later changes to floor_item->item do
// not reach it. Without a floor item it stays null.
level_result_ctx_t::level_result_ctx_t(const std::shared_ptr<unit::litem_t>& floor_item, const info::skillinf_t* used,
                                       const info::skillinf_t* override_used,
                                       std::shared_ptr<const void> further_object)
    : skill(used), override_skill(override_used), item_id(floor_item ? floor_item->item.id : 0), held_item(floor_item),
      acting_item(floor_item ? std::make_shared<const data::item_record_t>(floor_item->item) : nullptr),
      further(std::move(further_object)) {}

} // namespace velmora::battle::logic
