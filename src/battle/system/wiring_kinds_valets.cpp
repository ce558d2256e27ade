#include "battle/act/hud_suborders.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_kinds.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/order_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "interface/interface.h"

#include <limits>

namespace velmora::battle {
namespace {

constexpr std::int32_t direction_count = 8;
constexpr std::int32_t quarter_turn = 2;
/// The appearance of a companion that joins outside a use.
constexpr std::int32_t joining_singly = 35;

bool placeable(const info::unitinf_t& record, math::point_t cell) {
    const auto& can_place = kinds::kind_services().can_place_race;
    return can_place && can_place(record, cell.x, cell.y);
}

/// The preferred cell when the companion fits there, else the first free cell of the spiral around the anchor's
/// top-left, starting a quarter turn from the player's facing.
std::optional<math::point_t> valet_cell(const info::unitinf_t& record,
                                        const kinds::kind_services_t::valet_request_t& request,
                                        const unit::unit_t& player) {
    if (request.preferred && placeable(record, *request.preferred)) {
        return request.preferred;
    }
    const math::rect_t anchor = request.anchor ? *request.anchor : request.leader ? request.leader->rect : player.rect;
    const std::int32_t facing = player.dir;
    const std::int32_t direction =
        facing >= 0 && facing < direction_count ? (facing + quarter_turn) % direction_count : -1;
    const logic::placement_query_t query{.mode = 1, .size = std::max(record.size, 1), .data = &record};
    const logic::cell_result_t cell = logic::find_free_cell_around(
        {anchor.left, anchor.top}, direction, query, [&record](const logic::placement_query_t&, logic::cell_t at) {
            return placeable(record, {at.x, at.y});
        });
    if (!cell.found) {
        return std::nullopt;
    }
    return math::point_t{cell.x, cell.y};
}

} // namespace

bool can_make_valet(const system_t& system, std::int32_t race) {
    return race != 0 && system.has_stand_in_for_kind(race);
}

std::shared_ptr<unit::unit_t> make_valet(system_t& system, const kinds::kind_services_t::valet_request_t& request) {
    const system_t::stand_in_t stand_in = system.stand_in_for_kind(request.race);
    if (request.race == 0 || stand_in.record == nullptr || !stand_in.player) {
        return nullptr;
    }
    const info::unitinf_t& record = *stand_in.record;
    const std::optional<math::point_t> cell = valet_cell(record, request, *stand_in.player);
    if (!cell) {
        return nullptr;
    }
    const std::int32_t facing = stand_in.player->dir;
    unit::unit_params_t params = unit::unit_params_t::make(&system, system.unit_serial(), &record, *cell, facing,
                                                           unit::type_bit::field_companion, system.seeds, nullptr);
    // The skill that called the companion is its serial. A companion called in the name of race 1 goes after all
    // the others.
    std::shared_ptr<unit::valet_unit_t> companion =
        unit::make_valet_unit(std::move(params), system.new_valet_key(request.named), request.origin_skill);
    if (!companion) {
        return nullptr;
    }
    // The largest value reads as full hit points.
    (void)companion->set_hp(std::numeric_limits<double>::max(), false);
    system.enlist_valet(companion);
    system.add_unit(companion);
    companion->register_stealth();
    if (Interface::node_ptr node = add_unit_actor(system, *companion, mid_floor_mode)) {
        (void)system.facade().front_driver()->push(node);
    }
    return companion;
}

void announce_valet(act::order_list_t& orders, unit::unit_t& unit, std::u16string line) {
    // The join follows whatever made it: a companion that takes a fallen one's place appears, gets its panel and
    // writes its line only once the fall has been shown. Each order starts after everything queued before it.
    const auto after_the_turn = [](act::toppable_t& order) {
        order.target = 0;
        order.targets.clear();
        order.gated = false;
    };
    auto appearance = turn::make_singly_order(unit, joining_singly, unit.id(), unit.rect, 0);
    after_the_turn(*appearance);
    orders.push_back(std::move(appearance));
    act::valet_entry_t entry;
    entry.unit = unit.id();
    entry.actor_id = unit.record() ? unit.record()->id : 0;
    entry.hp = unit.hp();
    entry.max_hp = unit.max_hp();
    entry.level = unit.level();
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        entry.order = static_cast<std::int32_t>(valet->order_key.position);
        entry.tie = valet->order_key.tie;
    }
    auto panel = std::make_shared<act::add_valet_cockpit_t>(entry);
    after_the_turn(*panel);
    orders.push_back(std::move(panel));
    if (!line.empty()) {
        orders.push_back(turn::make_log_order_plain(std::move(line)));
    }
}

void settle_step_flags(unit::unit_t& unit) {
    // A unit that joins after the turn began sits the rest of it out.
    if (dynamic_cast<unit::npc_unit_t*>(&unit) == nullptr) {
        return;
    }
    logic::ai_t& ai = logic::ai_of(unit);
    ai.passed = true;
    ai.passed_mark = true;
    ai.phase_done = true;
    ai.reacted = true;
}

void connect_kinds_valets() {
    kinds::kind_services_t& services = kinds::kind_services();
    services.can_make_valet = [](std::int32_t race) {
        const system_t* system = system_t::current();
        return system != nullptr && can_make_valet(*system, race);
    };
    services.make_valet_unit = [](const kinds::kind_services_t::valet_request_t& request) {
        system_t* system = system_t::current();
        return system != nullptr ? make_valet(*system, request) : nullptr;
    };
    services.announce_valet = announce_valet;
    services.settle_step_flags = settle_step_flags;
}

} // namespace velmora::battle
