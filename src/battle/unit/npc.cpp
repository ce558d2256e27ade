#include "battle/unit/kinds.h"
#include "battle/unit/unit_hooks.h"

#include <vector>

namespace velmora::battle::unit {

namespace {

constexpr std::int32_t stealth_passive = 91;

std::vector<std::weak_ptr<npc_unit_t>>& stealth_units() {
    static std::vector<std::weak_ptr<npc_unit_t>> units;
    return units;
}

} // namespace

npc_unit_t::npc_unit_t(unit_params_t&& params) : unit_t(std::move(params)) {}

npc_unit_t::~npc_unit_t() = default;

bool npc_unit_t::is_on_floor() const {
    return !is_held();
}

std::vector<gameid::UNIT_ID> npc_unit_t::controller_targets() const {
    const auto& hook = unit_hooks().npc_controller_targets;
    return hook ? hook(*this) : std::vector<gameid::UNIT_ID>{};
}

bool npc_unit_t::is_held() const {
    const auto& hook = unit_hooks().npc_is_held;
    return hook && hook(*this);
}

void npc_unit_t::init_stealth() {
    stealth_ = has_passive(stealth_passive);
    last_stealth_alpha_ = 1.0;
    registration_ = stealth_ ? -1 : 1;
}

void npc_unit_t::register_stealth() {
    if (registration_ < 0) {
        registration_ = 1;
        stealth_units().push_back(std::static_pointer_cast<npc_unit_t>(shared_from_this()));
    }
}

void npc_unit_t::act_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, bool forced, void* context) {
    if (!stealth_) {
        return;
    }
    register_stealth();
    const std::int32_t mode = controller_mode(forced);
    if (mode != 0 && unit_hooks().npc_presence) {
        unit_hooks().npc_presence(*this, mode, false, orders, context);
    }
}

void npc_unit_t::hide_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, void* context) {
    if (!stealth_) {
        return;
    }
    register_stealth();
    const std::int32_t mode = controller_mode(true);
    if (mode != 0 && unit_hooks().npc_presence) {
        unit_hooks().npc_presence(*this, mode, true, orders, context);
    }
}

} // namespace velmora::battle::unit
