/*
 * Looks up capture records and race numbers, and redirects the companion of certain spoofers in a
 * copy of the record.
 */
#include "data/tables/companion.h"

#include "data/tables/unit.h"
#include "platform/math/convert.h"

namespace velmora::info {
namespace {

std::int32_t third_of_family(std::int32_t id) {
    // An id of 1238 gives 1230 + 3 = 1233, while 0 stays 0 instead of becoming 3.
    return id == 0 ? 0 : math::wrapping_add(id / 10 * 10, 3);
}

bool is_spoofer(std::int32_t id) {
    const unitinf_t* unit = find_unitinf(id);
    return unit && unit->has(unit_flag_t::spoofer);
}

} // namespace

std::optional<captureinf_t> related_unitinf(std::int32_t unit_id) {
    const captureinf_t* stored = find_captureinf(unit_id);
    if (!stored) {
        return std::nullopt;
    }
    captureinf_t capture = *stored;
    const std::int32_t companion_id = third_of_family(capture.companion_id);
    // Both the race and the third member of its companion's family must be spoofers; otherwise the
    // stored companion stands.
    if (unit_id == third_of_family(unit_id) && is_spoofer(unit_id) && is_spoofer(companion_id)) {
        capture.companion_id = companion_id;
    }
    return capture;
}

std::int32_t find_raceno(std::int32_t category, std::int32_t unit_id) {
    const racenoinf_t* record = race_number_table.find(std::pair(static_cast<std::uint32_t>(unit_id), category));
    return record ? record->race_number : 0;
}

} // namespace velmora::info
