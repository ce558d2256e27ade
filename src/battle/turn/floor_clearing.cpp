#include "battle/turn/floor_clearing.h"

#include "battle/act/appearance_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t removed_kind = 4;
constexpr std::int32_t first_sweep_experience = 6;
constexpr std::int32_t second_sweep_experience = 0;

std::shared_ptr<unit::enemy_unit_t> first_enemy(const floor_clearing_t& floor, bool marked) {
    for (const auto& [id, object] : *floor.units) {
        auto enemy = std::dynamic_pointer_cast<unit::enemy_unit_t>(object);
        if (enemy && (((enemy->type >> 8) & 0x02u) != 0) == marked) {
            return enemy;
        }
    }
    return nullptr;
}

void kill(floor_clearing_t& floor, act::order_list_t& orders, const std::shared_ptr<unit::enemy_unit_t>& enemy,
          std::int32_t experience) {
    // The map held the last owning reference; `enemy` keeps the unit alive through its death handling.
    floor.units->erase(enemy->id());
    auto dying = std::make_shared<act::dead_anime_t>(enemy->id());
    dying->target = 0;
    dying->gated = false;
    orders.push_back(std::move(dying));
    massacre_hooks().hide_dead_unit(orders, *enemy);
    massacre_hooks().kill_unit_growth(orders, *enemy, experience);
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
    while (const std::shared_ptr<unit::enemy_unit_t> enemy = first_enemy(floor, false)) {
        kill(floor, orders, enemy, first_sweep_experience);
    }
    while (const std::shared_ptr<unit::enemy_unit_t> enemy = first_enemy(floor, true)) {
        kill(floor, orders, enemy, second_sweep_experience);
    }
    return orders;
}

} // namespace velmora::battle::turn
