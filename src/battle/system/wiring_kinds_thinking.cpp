#include "battle/ai/battle_floor.h"
#include "battle/ai/placement.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "data/tables/condition.h"
#include "data/tables/unit.h"

#include <array>

namespace velmora::battle {
namespace {

/// The supplies that an item's three record tests look for, in the order of the restriction bits that name them.
constexpr std::array<std::int32_t, 3> record_test_supplies{info::appearance::food, info::appearance::breakable,
                                                           info::appearance::last_supply};

} // namespace

bool item_record_test(std::int32_t test, const info::unitinf_t& record) {
    if (test < 0 || test >= static_cast<std::int32_t>(record_test_supplies.size())) {
        return false;
    }
    return info::is_supply_of(record, record_test_supplies[static_cast<std::size_t>(test)]);
}

unit::unit_t* valet_on_field(const system_t& system, std::int32_t race) {
    const auto valet = system.unit_of_kind(race, false);
    return valet && (valet->type & unit::type_bit::field_companion) != 0 ? valet.get() : nullptr;
}

void connect_kinds_thinking() {
    // A condition given outside a use, such as the one a side step leaves, takes the condition's rows at strength 1.
    ai::think_hooks().apply_condition = [](unit::unit_t& unit, gameid::CONDITION_ID id) {
        if (const info::conditioninf_t* record = info::find_conditioninf(id)) {
            (void)unit::apply_condition_rows(unit, *record, 1.0);
        }
    };
    ai::predicate_hooks().record_test = item_record_test;
}

} // namespace velmora::battle
