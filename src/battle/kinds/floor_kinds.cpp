#include "battle/kinds/floor_kinds.h"

#include "battle/kinds/movement_kinds.h"

#include <memory>

namespace velmora::battle::logic {

namespace {

template <class Kind>
std::unique_ptr<action_t> make_kind(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                    level_result_ctx_t& request, const info::skillinf_t& definition,
                                    const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header);
}

} // namespace

std::vector<floor_kind_entry_t> floor_effect_kinds() {
    return {
        {20, &make_kind<dash_t>},
        {49, &make_kind<swap_t>},
        {51, &make_kind<walk_t>},
    };
}

void connect_floor_kinds() {
    for (const auto& kind : floor_effect_kinds()) {
        (void)set_effect_kind(kind.id, kind.make);
    }
}

} // namespace velmora::battle::logic
