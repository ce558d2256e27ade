#include "battle/turn/npc_order.h"

#include "battle/logic/controller.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t slow_passive = 28;
constexpr std::int64_t far_away = 0x7fffffff;

std::uint32_t first_side(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}

std::uint32_t second_side(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}

bool excluded(const unit::unit_t& unit) {
    return unit.record() != nullptr && unit.record()->has(info::unit_flag_t::inanimate);
}

bool defined(math::point_t cell) {
    return cell.x != INT32_MIN && cell.y != INT32_MIN;
}

/// Squared distance, far for an undefined cell, never beyond the int range.
std::int64_t squared_distance(math::point_t a, math::point_t b) {
    if (!defined(a) || !defined(b)) {
        return far_away;
    }
    const std::int64_t dx = std::int64_t{a.x} - b.x;
    const std::int64_t dy = std::int64_t{a.y} - b.y;
    return std::min(dx * dx + dy * dy, far_away);
}

bool areas_touch(const math::rect_t& a, const math::rect_t& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

struct order_rank_t {
    std::int64_t rank = far_away;
    bool late = false;
};

/// Answers a, b both alive: nothing when both live.
std::optional<bool> expiry_order(const std::shared_ptr<unit::unit_t>& a, const std::shared_ptr<unit::unit_t>& b) {
    if (a && b) {
        return std::nullopt;
    }
    return a && !b;
}

} // namespace

std::int32_t slow_state(unit::unit_t& unit) {
    logic::log_t& controller = logic::controller_of(unit);
    if (controller.passive28_state != 0 && !unit.has_passive(slow_passive)) {
        controller.passive28_state = 0;
    }
    return controller.passive28_state;
}

bool npc_eligible(unit::unit_t& unit, bool no_count, const std::set<gameid::UNIT_ID>& acted_ids) {
    if (excluded(unit)) {
        return false;
    }
    if ((first_side(unit) & 0x11u) == 0) {
        const logic::ai_t& ai = logic::ai_of(unit);
        if (no_count && (ai.acted || ai.passed)) {
            return false;
        }
        if (ai.phase_done && second_side(unit) != 0) {
            return false;
        }
    }
    if ((first_side(unit) & 0x12u) == 0 && slow_state(unit) < 0) {
        return false;
    }
    return !acted_ids.contains(unit.id());
}

std::int32_t double_action_test(const unit::unit_t& unit) {
    const std::int32_t state = unit.pair_state_27_28();
    return state > 0 ? 1 : (state < 0 ? -1 : 0);
}

hook_t<bool(unit::unit_t& unit, unit::unit_t& phase_unit)>& engagement_rule() {
    static hook_t<bool(unit::unit_t&, unit::unit_t&)> rule;
    return rule;
}

bool npc_orderer_t::in_company(const unit::unit_t& unit) {
    if (const auto cached = company_.find(unit.id()); cached != company_.end()) {
        return cached->second;
    }
    const math::point_t at = unit.position();
    bool company = &unit != &phase_unit_ && at == phase_unit_.position();
    for (const auto& [id, object] : host_.units()) {
        if (company) {
            break;
        }
        const auto* other = dynamic_cast<const unit::unit_t*>(object.get());
        company = other != nullptr && other != &unit && other->hp() >= 1.0 && other->position() == at;
    }
    company_[unit.id()] = company;
    return company;
}

bool npc_orderer_t::valet_before(const actor_t& a_ref, const actor_t& b_ref) {
    const std::shared_ptr<unit::unit_t> a = a_ref.lock();
    const std::shared_ptr<unit::unit_t> b = b_ref.lock();
    if (const std::optional<bool> expired = expiry_order(a, b)) {
        return *expired;
    }
    if ((first_side(*a) & 0x02u) == 0 || (first_side(*b) & 0x02u) == 0) {
        return false;
    }
    const bool a_company = in_company(*a);
    const bool b_company = in_company(*b);
    if (a_company != b_company) {
        return a_company;
    }
    const auto rank_of = [this](const unit::unit_t& unit) {
        if ((first_side(unit) & 0x01u) != 0) {
            return order_rank_t{-1, false};
        }
        if (first_side(unit) == 0) {
            return order_rank_t{};
        }
        const std::optional<unit::order_key_t> key = host_.order_key(unit.id());
        return key ? order_rank_t{std::int64_t{key->position}, key->tie} : order_rank_t{};
    };
    const order_rank_t ka = rank_of(*a);
    const order_rank_t kb = rank_of(*b);
    if (ka.late != kb.late) {
        return !ka.late;
    }
    return ka.rank < kb.rank;
}

std::int32_t npc_orderer_t::engagement(unit::unit_t& unit) {
    if (const auto cached = engagement_.find(unit.id()); cached != engagement_.end()) {
        return cached->second;
    }
    const std::int32_t key = engagement_rule()(unit, phase_unit_) ? 1 : 0;
    engagement_[unit.id()] = key;
    return key;
}

std::int64_t npc_orderer_t::nearest_other(const unit::unit_t& unit) {
    if (const auto cached = nearest_.find(unit.id()); cached != nearest_.end()) {
        return cached->second;
    }
    std::int64_t nearest = far_away;
    for (const auto& [id, object] : host_.units()) {
        const auto* other = dynamic_cast<const unit::unit_t*>(object.get());
        if (other != nullptr && other != &unit && other->hp() >= 1.0) {
            nearest = std::min(nearest, squared_distance(unit.position(), other->position()));
        }
    }
    nearest_[unit.id()] = nearest;
    return nearest;
}

bool npc_orderer_t::by_distance(const unit::unit_t& a, const unit::unit_t& b) {
    if (a.size != 1) {
        return false;
    }
    const std::int64_t da = squared_distance(a.position(), phase_unit_.position());
    const std::int64_t db = squared_distance(b.position(), phase_unit_.position());
    if (da != db) {
        return da < db;
    }
    return nearest_other(a) < nearest_other(b);
}

bool npc_orderer_t::enemy_before(const actor_t& a_ref, const actor_t& b_ref) {
    const std::shared_ptr<unit::unit_t> a = a_ref.lock();
    const std::shared_ptr<unit::unit_t> b = b_ref.lock();
    if (const std::optional<bool> expired = expiry_order(a, b)) {
        return *expired;
    }
    if (second_side(*a) != 0 && second_side(*b) != 0 && (second_side(*a) & 1u) != (second_side(*b) & 1u)) {
        return (second_side(*a) & 1u) != 0;
    }
    // The order class is the unit's size: the small ones first.
    if (a->size != b->size) {
        return a->size < b->size;
    }
    if (areas_touch(a->area(), b->area())) {
        const std::int32_t room_a = host_.room_of(a->position());
        const std::int32_t room_b = host_.room_of(b->position());
        const std::int32_t room_p = host_.room_of(phase_unit_.position());
        if (room_p >= 0 && room_a == room_p && room_b == room_p) {
            const std::int32_t key_a = engagement(*a);
            const std::int32_t key_b = engagement(*b);
            // Two engaged units are equals: the distance decides, as for two that are not.
            if (key_a != key_b) {
                return key_a == 1;
            }
        } else if (room_a < 0 && room_b < 0 && a->dir == b->dir) {
            const math::point_t pa = a->position();
            const math::point_t pb = b->position();
            switch (a->dir) {
            case 0:
                if (pa.y != pb.y) {
                    return pa.y < pb.y;
                }
                break;
            case 2:
                if (pa.x != pb.x) {
                    return pa.x > pb.x;
                }
                break;
            case 4:
                if (pa.y != pb.y) {
                    return pa.y > pb.y;
                }
                break;
            case 6:
                if (pa.x != pb.x) {
                    return pa.x < pb.x;
                }
                break;
            default: break;
            }
        }
    }
    return by_distance(*a, *b);
}

void npc_orderer_t::sort_valets(std::vector<actor_t>& actors) {
    company_.clear();
    stable_insertion_sort(actors, [this](const actor_t& a, const actor_t& b) { return valet_before(a, b); });
    company_.clear();
}

void npc_orderer_t::sort_enemies(std::vector<actor_t>& actors) {
    engagement_.clear();
    nearest_.clear();
    stable_insertion_sort(actors, [this](const actor_t& a, const actor_t& b) { return enemy_before(a, b); });
    engagement_.clear();
    nearest_.clear();
}

} // namespace velmora::battle::turn
