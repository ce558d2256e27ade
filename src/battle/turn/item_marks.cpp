#include "battle/turn/item_marks.h"

#include "store/items/identification.h"
#include "store/state/tables.h"

namespace velmora::battle::turn {

void mark_listed_id(std::int32_t id) {
    if (id == 0) {
        return;
    }
    for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
        if (item.id == id) {
            item.set(data::item_flag::unidentified, false);
            item.set(data::item_flag::identified);
        }
    }
}

bool mark_item_known(std::int32_t id) {
    if (id == 0) {
        return false;
    }
    mark_listed_id(id);
    return data::identify_item_kind(id);
}

} // namespace velmora::battle::turn
