#include "battle/system/system.h"
#include "battle/system/valet_order.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <limits>

namespace velmora::battle {

namespace {

namespace passive {
constexpr std::int32_t first_cached = 152;
constexpr std::int32_t second_cached = 153;
/// A companion that holds it keeps out of the acting lists.
constexpr std::int32_t out_of_order = 131;
} // namespace passive

constexpr std::int32_t player_position = -1;
constexpr std::int32_t unordered_position = std::numeric_limits<std::int32_t>::max();

std::int32_t kind_of(const unit::valet_unit_t& valet) {
    const info::unitinf_t* record = valet.origin_record();
    return record != nullptr ? record->id : 0;
}

constexpr double living_hp = 1.0;

bool living(const unit::unit_t& unit) {
    return unit.hp() >= living_hp;
}

} // namespace

struct system_t::valet_registry_t {
    valet_order_t<unit::valet_unit_t> order{kind_of};
    player_passive_cache_t passives;
};

system_t::valet_registry_t& system_t::valets() const {
    if (!valets_) {
        valets_ = std::make_shared<valet_registry_t>();
    }
    return *valets_;
}

// The unit registry that the turn processing, the npcs and the effect kinds walk holds the companions alone: they
// enter it under their place in the acting order, follow it when the order is renumbered, and leave it with the
// floor. A companion enters the order one at a time only through `enlist_valet`, which puts the order right at once.
void system_t::enlist_valet(const std::shared_ptr<unit::valet_unit_t>& valet) {
    valets().order.enlist(valet);
    if (valet) {
        registry.add(valet, valet->order_key);
    }
    follow_acting_order();
}

void system_t::enlist_valets(std::vector<std::shared_ptr<unit::valet_unit_t>>& valets_in) {
    valets().order.enlist(valets_in);
    for (const auto& valet : valets_in) {
        registry.add(valet, valet->order_key);
    }
    follow_acting_order();
}

void system_t::renumber_valets() {
    valets().order.renumber();
    follow_acting_order();
}

void system_t::follow_acting_order() {
    // Every companion of the registry whose key changed leaves it before any comes back under its new key, so that
    // none finds its new key still held by another. A companion that has left the floor stays out.
    std::vector<std::shared_ptr<unit::valet_unit_t>> moved;
    for (auto& valet : valets().order.in_order(false, {})) {
        const std::optional<unit::order_key_t> entered = registry.key_of(valet->id());
        if (entered && *entered != valet->order_key) {
            moved.push_back(std::move(valet));
        }
    }
    for (const auto& valet : moved) {
        registry.remove(valet->id());
    }
    for (const auto& valet : moved) {
        registry.add(valet, valet->order_key);
    }
}

unit::order_key_t system_t::new_valet_key(bool devil) const {
    // After the highest position there is, in the group that the devil flag names.
    const std::optional<std::uint32_t> highest = valets().order.highest_position();
    return {highest ? *highest + 1 : 0, devil};
}

void system_t::for_each_valet(const std::function<void(unit::valet_unit_t&)>& visit) const {
    valets().order.for_each(visit);
}

std::optional<unit::order_key_t> system_t::entered_order_key(gameid::UNIT_ID id) const {
    return valets().order.key_of(id);
}

std::int32_t system_t::count_living() const {
    return valets().order.count_living();
}

std::vector<std::shared_ptr<unit::valet_unit_t>> system_t::units_in_order(bool living_only) const {
    return valets().order.in_order(
        living_only, [](const unit::valet_unit_t& valet) { return valet.has_passive(passive::out_of_order); });
}

bool system_t::has_kind(std::int32_t kind, bool living_only) const {
    return valets().order.of_kind(kind, living_only) != nullptr;
}

std::shared_ptr<unit::valet_unit_t> system_t::unit_of_kind(std::int32_t kind, bool living_only) const {
    return valets().order.of_kind(kind, living_only);
}

std::pair<std::int32_t, bool> system_t::order_key(const unit::unit_t& unit) const {
    if ((unit.type & unit::type_bit::player) != 0) {
        return {player_position, false};
    }
    if ((unit.type & 0xFFu) == 0) {
        return {unordered_position, false};
    }
    if (const auto key = valets().order.key_of(unit.id())) {
        return {static_cast<std::int32_t>(key->position), key->tie};
    }
    return {unordered_position, false};
}

std::shared_ptr<unit::unit_t> system_t::next_member(const unit::unit_t& unit, bool living_only) const {
    // The player stands before the first companion.
    if ((unit.type & unit::type_bit::player) != 0) {
        return valets().order.first(living_only);
    }
    return valets().order.next(unit.id(), living_only);
}

std::shared_ptr<unit::unit_t> system_t::previous_member(const unit::unit_t& unit, bool living_player,
                                                        bool living_companions, bool /*allow_substitute*/) const {
    if (auto valet = valets().order.previous(unit.id(), living_companions)) {
        return valet;
    }
    auto found = player();
    if (!found || (living_player && !living(*found))) {
        return nullptr;
    }
    return found;
}

system_t::player_passives_t system_t::player_passive_flags() const {
    const auto& flags = valets().passives.get(data::pc_level_record().max_level, [this] {
        player_passive_cache_t::flags_t out;
        if (const auto found = player()) {
            out.passive_152 = found->has_passive(passive::first_cached);
            out.passive_153 = found->has_passive(passive::second_cached);
        }
        return out;
    });
    return {flags.passive_152, flags.passive_153};
}

void system_t::reset_player_passives() {
    valets().passives.reset();
}

system_t::stand_in_t system_t::stand_in_for_kind(std::int32_t kind) const {
    if (has_kind(kind, false)) {
        return {};
    }
    auto found = player();
    const info::unitinf_t* record = info::find_unitinf(kind);
    if (!found || record == nullptr) {
        return {};
    }
    return {std::move(found), record};
}

} // namespace velmora::battle
