#include "battle/system/wiring_party.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "store/state/derived.h"
#include "store/valets/growth.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// The area of the plain attack in a unit's attack entry.
constexpr gameid::ITEM_ID plain_attack_area = 0x22000001;

bool living(const unit::unit_t& unit) {
    return unit.hp() >= 1.0;
}

/// A trap attacks with the growth values of its record at the floor's level, at least 1.
std::array<double, 4> trap_growth(const info::unitinf_t& trap) {
    const system_t* system = system_t::current();
    const std::int32_t level = system != nullptr ? std::max(1, system->floor_context.level) : 1;
    return data::unit_growth_values(trap, level);
}

void each_unit(const std::function<void(logic::unit_snapshot_t&)>& visit) {
    const system_t* system = system_t::current();
    if (system == nullptr) {
        return;
    }
    // A copy, so that a visit that changes the unit map does not disturb the walk.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [id, object] : system->units()) {
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            units.push_back(std::move(unit));
        }
    }
    for (auto& unit : units) {
        logic::unit_snapshot_t snapshot(std::move(unit));
        visit(snapshot);
    }
}

/// The room of the unit's top-left cell on its floor; -1 in a passage or without a floor.
std::int32_t room_of(const unit::unit_t& unit) {
    const system_t* system = unit.main();
    const auto& floor = system != nullptr ? system->floor() : nullptr;
    return floor ? floor->floor_cell_index(unit.position()) : -1;
}

bool can_place(const unit::unit_t& unit, math::point_t cell) {
    system_t* system = unit.main();
    if (system == nullptr || !system->floor()) {
        return false;
    }
    ai::battle_npc_floor_t floor(*system);
    return ai::can_place_at(floor, cell, unit.id(), unit.size);
}

/// The first unit of the floor, in the order of the unit map, that is alive, in play and attacks over more than the
/// plain area: whether it stands next to the unit. The walk ends at that first unit, wherever it stands.
bool crowded(const unit::unit_t& unit) {
    const system_t* system = system_t::current();
    if (system == nullptr) {
        return false;
    }
    for (const auto& [id, object] : system->units()) {
        const auto* other = dynamic_cast<const unit::unit_t*>(object.get());
        if (other == nullptr || !living(*other) || logic::use_hooks().is_active_unit(*other) ||
            other->attack_entry().item == plain_attack_area) {
            continue;
        }
        return logic::rects_adjacent(other->rect, unit.rect);
    }
    return false;
}

/// The store's stream under (-1, stream), made from the seed when it is missing.
logic::engine64_t* step_stream(std::int32_t stream, logic::engine64_t seed) {
    return &data::random_streams().try_emplace(data::stream_key_t{-1, stream}, seed).first->second;
}

void connect_steps(logic::step_hooks_t& steps) {
    steps.room_of = room_of;
    steps.crowded = crowded;
    steps.stream = step_stream;
    steps.condition_ids = [](const unit::unit_t& unit) { return unit.condition_ids(); };
    steps.can_place = can_place;
    steps.turn_counter = [] {
        system_t* system = system_t::current();
        return system != nullptr ? system->turn().turn_number : 0;
    };
}

} // namespace

void connect_party_and_floor_values() {
    connect_steps(logic::step_hooks());
    logic::strike_hooks_t& strike = logic::strike_hooks();
    strike.has_next_member = [](const unit::unit_t& unit) {
        return unit.main() != nullptr && unit.main()->next_member(unit, true) != nullptr;
    };
    strike.each_unit = each_unit;
    strike.trap_growth = trap_growth;
}

} // namespace velmora::battle
