#include "battle/turn/connect.h"

#include "battle/resolve/hooks.h"
#include "battle/turn/item_marks.h"

namespace velmora::battle::turn {

void connect_turn_rules() {
    logic::use_hooks().mark_item_known = mark_item_known;
}

} // namespace velmora::battle::turn
