/*
 * Answers small questions about a unit and fills area seed records. Seeds drawn for certain ids
 * come from an engine kept on the unit's controller, which controller_engine makes on demand.
 */
#include "battle/turn/unit_answers.h"

#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "interface/interface.h"

#include <algorithm>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t quick_passive = 27;
constexpr std::uint64_t controller_engine_lead = 4;

/// The controller's engine, made on first use from the unit's own and advanced a few steps.
Xorshift::xorshift_t<64>& controller_engine(unit::unit_t& unit) {
    logic::log_t& controller = logic::controller_of(unit);
    // Made once and then kept, so later calls continue the sequence instead of repeating it.
    if (!controller.rng) {
        controller.rng = std::make_shared<Xorshift::xorshift_t<64>>(unit.seeds.state());
        controller.rng->discard(controller_engine_lead);
    }
    return *controller.rng;
}

} // namespace

bool holds_hiding_condition(const unit::unit_t& unit) {
    return dynamic_cast<const unit::enemy_unit_t*>(&unit) != nullptr && unit.has_condition(hiding_condition);
}

std::vector<std::uint64_t> planned_moves(const unit::unit_t& unit) {
    const auto* npc = dynamic_cast<const unit::npc_unit_t*>(&unit);
    if (npc == nullptr || !npc->ai) {
        return {};
    }
    return {npc->ai->planned.begin(), npc->ai->planned.end()};
}

void attach_player_take_along(unit::unit_t& player, Interface::interface_t& facade) {
    if (player.pc && player.pc->presentation) {
        facade.driver()->push(facade.keep_with_actor(player.id(), player.pc->presentation));
    }
}

bool unit_flag_27(unit::unit_t& unit) {
    if (dynamic_cast<unit::player_unit_t*>(&unit) == nullptr) {
        return false;
    }
    logic::pc_t& pc = logic::pc_of(unit);
    // The stored flag is cleared, not just hidden: regaining the passive later does not bring it
    // back.
    if (pc.passive27_flag && !unit.has_passive(quick_passive)) {
        pc.passive27_flag = false;
    }
    return pc.passive27_flag;
}

void set_area_id(area_seed_t& record, std::int32_t id) {
    record.id = id;
    record.seed = id != 0 ? fixed_area_seed : 0;
}

void set_area_id_for(area_seed_t& record, std::int32_t id, unit::unit_t& unit) {
    set_area_id(record, id);
    // The fixed seed is set first and replaced only for the listed ids, so other ids do not
    // advance the controller's engine.
    if (id != 0 && std::ranges::find(drawn_seed_items, id) != std::end(drawn_seed_items)) {
        record.seed = uniform_nonzero_64(controller_engine(unit));
    }
}

// Draws the low half first, then the high one: 5 and 1 give 5 + 2^32 = 4294967301. A zero is drawn
// again, as a seed of 0 goes with id 0 in set_area_id.
std::uint64_t uniform_nonzero_64(Xorshift::xorshift_t<64>& engine) {
    while (true) {
        const std::uint64_t low = engine.next();
        const std::uint64_t high = engine.next();
        if (const std::uint64_t value = low | high << 32; value != 0) {
            return value;
        }
    }
}

} // namespace velmora::battle::turn
