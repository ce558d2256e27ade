/*
 * Hands out fixed skill records for kinds 28, 60, 64 and 74; all four are built together on the
 * first call and returned by reference, so callers may keep that reference.
 */
#include "battle/resolve/resolve.h"

#include "data/tables/skill.h"

#include <limits>

namespace velmora::battle::logic {

const info::skillinf_t& synthetic_definition(std::int32_t kind) {
    auto make = [](std::int32_t id) {
        info::skillinf_t record;
        record.kind = id;
        // Slot 0 is skipped and keeps the record's own default.
        for (std::size_t i = 1; i < 5; ++i) {
            record.params[i] = std::numeric_limits<std::int32_t>::min();
        }
        record.scale = record.bias = record.ratio = record.extra = std::numeric_limits<float>::quiet_NaN();
        record.flags.set(info::skill_flag_t::aims_at_foes);
        return record;
    };
    static const info::skillinf_t inflict = make(28);
    static const info::skillinf_t bad_condition = make(60);
    static const info::skillinf_t hug_condition = make(64);
    static const info::skillinf_t auto_capture = make(74);
    switch (kind) {
    case 60: return bad_condition;
    case 64: return hug_condition;
    case 74: return auto_capture;
    // Any other number, 28 included, gets the record of kind 28.
    default: return inflict;
    }
}

} // namespace velmora::battle::logic
