#include "battle/system/wiring_use_defeat.h"

#include "battle/act/action.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_rules.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"

namespace velmora::battle {

namespace {

/// A companion that holds it lifts the floor's darkness when it falls.
constexpr std::int32_t darkening_passive = 131;

/// The registry of the use in progress: a use's defeats are settled while its order is being filled, so a new
/// order (or a new serial at the same place) starts a new registry.
struct current_registry_t {
    const act::action_t* order = nullptr;
    std::uint64_t serial = 0;
    ai::defeat_registry_t registry;
};

current_registry_t& current_registry() {
    static current_registry_t current;
    return current;
}

ai::defeat_registry_t& registry_for(const act::action_t* order) {
    auto& current = current_registry();
    const std::uint64_t serial = order != nullptr ? order->serial : 0;
    if (current.order != order || current.serial != serial) {
        current = current_registry_t{order, serial, {}};
    }
    return current.registry;
}

ai::defeat_handlers_t use_handlers(const logic::defeat_request_t& request) {
    act::action_t* order = request.order;
    unit::unit_t* killer = request.defeater;
    ai::defeat_handlers_t handlers;
    handlers.hide = [order](unit::unit_t& unit) {
        if (order != nullptr) {
            ai::hide_dead_unit_so(*order, unit);
        }
        logic::use_hooks().remove_battle_unit(unit, unit.id());
    };
    handlers.player = [killer](unit::unit_t& unit) {
        ai::record_run_result(killer, unit, 0, killer != nullptr ? killer->record() : nullptr);
    };
    handlers.companion = [order](unit::unit_t& unit) {
        ai::note_fallen_companion(unit);
        if (order != nullptr && unit.has_passive(darkening_passive)) {
            ai::defeat_hooks().darkness_suborders(*order);
        }
    };
    handlers.other = [order, killer](unit::unit_t& unit, std::int32_t kind) {
        // A use always has its order; without one the defeat still counts, and nothing is shown.
        act::action_t scratch(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
        act::action_t& shown = order != nullptr ? *order : scratch;
        ai::defeat_with_suborders(shown, killer, unit, &shown.skill, kind, nullptr);
    };
    return handlers;
}

} // namespace

bool settle_use_defeat(const logic::defeat_request_t& request, ai::defeat_registry_t& registry,
                       const ai::defeat_handlers_t& handlers) {
    if (request.doa == nullptr || *request.doa == 0 || request.defeated == nullptr) {
        return false;
    }
    const info::unitinf_t* record = request.defeated->record();
    const bool record_forces = record != nullptr && record->has(info::unit_flag_t::knocked_out_not_killed);
    const gameid::SKILL_ID skill = request.order != nullptr ? request.order->skill.id : 0;
    const std::int32_t kind =
        ai::defeat_kind(*request.doa, request.forced, record_forces, skill, request.removal_reference != nullptr);
    if (request.dead_reason != nullptr) {
        *request.dead_reason = kind;
    }
    // The registry keeps the unit alive until the use ends, whoever else lets it go.
    std::shared_ptr<unit::unit_t> defeated;
    for (const auto& unit : logic::use_hooks().battle_units(*request.defeated)) {
        if (unit.get() == request.defeated) {
            defeated = unit;
            break;
        }
    }
    if (!defeated) {
        defeated = std::shared_ptr<unit::unit_t>(std::shared_ptr<unit::unit_t>{}, request.defeated);
    }
    ai::register_defeat(registry, defeated, kind, handlers);
    return true;
}

void forget_use_defeats() {
    current_registry() = current_registry_t{};
}

void connect_use_defeats() {
    forget_use_defeats();
    logic::use_hooks().settle_defeat = [](const logic::defeat_request_t& request) {
        return settle_use_defeat(request, registry_for(request.order), use_handlers(request));
    };
}

} // namespace velmora::battle
