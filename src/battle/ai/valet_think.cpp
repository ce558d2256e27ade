#include "battle/ai/think_kinds.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::ai {

std::int32_t think_valet(npc_floor_t& /*floor*/, unit::valet_unit_t& /*valet*/, const think_args_t& /*args*/) {
    return think_result::nothing;
}

} // namespace velmora::battle::ai
