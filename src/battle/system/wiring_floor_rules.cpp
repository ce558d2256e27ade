#include "battle/system/wiring_floor_rules.h"

#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/strike.h"
#include "battle/resolve/hooks.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/tables/difficulty.h"

namespace velmora::battle {
namespace {

/// The first byte of the difficulty record's flags; none without a record.
std::uint8_t rule_byte(const system_t* system) {
    const info::difficultyinf_t* record = system != nullptr ? system->difficulty() : nullptr;
    return record != nullptr ? record->flags.bytes[0] : std::uint8_t{0};
}

/// The kind byte of the floor's state word; 3 is a boss floor.
std::int32_t floor_kind(const system_t* system) {
    return system != nullptr ? system->floor_context.kind() : 0;
}

} // namespace

void connect_floor_rules() {
    logic::strike_hooks().floor_kind = [] { return floor_kind(system_t::current()); };
    ai::skill_use_hooks().floor_kind = [](const unit::unit_t& unit) { return floor_kind(unit.main()); };
    logic::strike_hooks().floor_rule_flags = [] { return std::uint32_t{rule_byte(system_t::current())}; };
    kinds::kind_services().floor_rule_flags = [] { return std::uint32_t{rule_byte(system_t::current())}; };
    logic::use_hooks().floor_flags = [](const main_t& run) { return rule_byte(&run.system()); };
}

} // namespace velmora::battle
