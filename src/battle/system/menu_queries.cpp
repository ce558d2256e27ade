#include "battle/system/menu_queries.h"

#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <set>

namespace velmora::battle {
namespace {

/// The members of a family share ten consecutive ids.
constexpr std::int32_t family_span = 10;

} // namespace

bool floor_menu_queries_t::living_companions_present() const {
    // The acting order already leaves out the companions kept out of the party's uses.
    return !system_.units_in_order(true).empty();
}

bool floor_menu_queries_t::player_present() const {
    return system_.player() != nullptr;
}

bool floor_menu_queries_t::summoning_refused(const info::skillinf_t&) const {
    // The summoning itself decides whom it calls and whether anyone comes: nothing holds it back in the menu.
    return false;
}

float floor_menu_queries_t::stored_dp() const {
    return unit::player_deviltry();
}

float floor_menu_queries_t::current_dp_cap() const {
    const auto view = deviltry_view();
    return view ? static_cast<float>(view->top) : 0.0f;
}

bool floor_menu_queries_t::reserve_counted(const info::skillinf_t&) const {
    // Every call of the reserve needs as many companions there as it calls.
    return true;
}

std::int32_t floor_menu_queries_t::reserve_size() const {
    std::int32_t count = 0;
    std::set<std::int32_t> families;
    for (const auto& [race, record] : data::dvalet_table()) {
        if (race == 0 || record.temporary || companion_race_on_floor(system_, race)) {
            continue;
        }
        const info::unitinf_t* unit_record = info::find_unitinf(race);
        if (unit_record == nullptr || !unit_record->has(info::unit_flag_t::spoofer)) {
            ++count;
        } else if (families.insert(race / family_span).second) {
            ++count;
        }
    }
    return count;
}

} // namespace velmora::battle
