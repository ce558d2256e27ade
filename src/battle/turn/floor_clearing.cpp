#include "battle/turn/floor_clearing.h"

#include "battle/act/appearance_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"

#include <utility>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t removed_kind = 4;
constexpr std::int32_t first_sweep_experience = 6;
constexpr std::int32_t second_sweep_experience = 0;

struct found_enemy_t {
    /// Where the map files it, which need not be its own id.
    gameid::UNIT_ID key = 0;
    std::shared_ptr<unit::enemy_unit_t> enemy;
};

found_enemy_t first_enemy(const floor_clearing_t& floor, bool marked) {
    for (const auto& [id, object] : std::as_const(*floor.units)) {
        auto enemy = std::dynamic_pointer_cast<unit::enemy_unit_t>(object);
        if (enemy && (((enemy->type >> 8) & 0x02u) != 0) == marked) {
            return {id, std::move(enemy)};
        }
    }
    return {};
}

void kill(floor_clearing_t& floor, act::order_list_t& orders, const found_enemy_t& found, std::int32_t experience) {
    const std::shared_ptr<unit::enemy_unit_t>& enemy = found.enemy;
    // The map held the last owning reference; `enemy` keeps the unit alive through its death handling. The entry goes
    // by where it was found: erasing by the unit's own id would leave a unit filed elsewhere to be found again.
    floor.units->erase(found.key);
    // The log tells of each fall, as it does of a foe that dies at its turn.
    emplace_death_line(orders, *enemy, {});
    auto dying = std::make_shared<act::dead_anime_t>(enemy->id());
    dying->target = 0;
    dying->gated = false;
    orders.push_back(std::move(dying));
    massacre_hooks().hide_dead_unit(orders, *enemy);
    massacre_hooks().kill_unit_growth(orders, *enemy, experience);
    emplace_fallen_foe_leaving(orders, *enemy, {}, 0);
}

} // namespace

massacre_hooks_t& massacre_hooks() {
    static massacre_hooks_t hooks;
    return hooks;
}

std::vector<gameid::UNIT_ID> take_kind4_objects(floor_clearing_t& floor) {
    std::vector<gameid::UNIT_ID> ids;
    auto& objects = *floor.objects;
    for (auto entry = objects.begin(); entry != objects.end();) {
        const unit::lower_t* object = entry->object.get();
        if (object != nullptr && object->record() != nullptr &&
            static_cast<std::int32_t>(object->record()->kind) == removed_kind) {
            ids.push_back(object->id());
            entry = objects.erase(entry);
        } else {
            ++entry;
        }
    }
    if (!ids.empty() && floor.generation != nullptr) {
        *floor.generation = *floor.generation == UINT32_MAX ? 1 : *floor.generation + 1;
    }
    return ids;
}

void del_kind4_objects(floor_clearing_t& floor, act::order_list_t& orders) {
    for (const gameid::UNIT_ID id : take_kind4_objects(floor)) {
        orders.push_back(make_del_unit_actor_order_untargeted(id));
    }
}

act::order_list_t massacre(floor_clearing_t& floor) {
    act::order_list_t orders;
    del_kind4_objects(floor, orders);
    for (found_enemy_t found = first_enemy(floor, false); found.enemy; found = first_enemy(floor, false)) {
        kill(floor, orders, found, first_sweep_experience);
    }
    for (found_enemy_t found = first_enemy(floor, true); found.enemy; found = first_enemy(floor, true)) {
        kill(floor, orders, found, second_sweep_experience);
    }
    return orders;
}

} // namespace velmora::battle::turn
