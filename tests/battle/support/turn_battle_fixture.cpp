#include "battle/support/turn_battle_fixture.h"

namespace test {

turn_battle_fixture_t::turn_battle_fixture_t() {
    velmora::battle::turn::turn_hooks() = {};
    velmora::battle::turn::turn_hooks().battle = [this](velmora::battle::system_t*) { return this; };
}

turn_battle_fixture_t::~turn_battle_fixture_t() {
    velmora::battle::turn::turn_hooks() = {};
}

std::vector<turn_battle_fixture_t::unit_ptr> turn_battle_fixture_t::units() {
    std::vector<unit_ptr> list;
    for (const auto& [id, unit] : unit_map) {
        list.push_back(unit);
    }
    return list;
}

void turn_battle_fixture_t::remove_unit(velmora::gameid::UNIT_ID id) {
    unit_map.erase(id);
    members.remove(id);
    if (player_unit && player_unit->id() == id) {
        player_unit.reset();
    }
}

std::uint32_t turn_battle_fixture_t::advance_effect_serial() {
    if (++effect_serial == 0) {
        effect_serial = 1;
    }
    return effect_serial;
}

turn_battle_fixture_t::added_bogey_t turn_battle_fixture_t::add_partner_bogey(velmora::gameid::UNIT_ID race) {
    added_bogeys.push_back(race);
    return next_bogey;
}

void turn_battle_fixture_t::place_traps(std::int32_t count, const std::shared_ptr<int>& /*token*/) {
    placed_traps.push_back(count);
}

void turn_battle_fixture_t::add(const unit_ptr& unit) {
    unit_map[unit->id()] = unit;
    if (auto player = std::dynamic_pointer_cast<velmora::battle::unit::player_unit_t>(unit)) {
        player_unit = player;
    } else if (std::dynamic_pointer_cast<velmora::battle::unit::valet_unit_t>(unit)) {
        members.add(unit);
    }
}

} // namespace test
