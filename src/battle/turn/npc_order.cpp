/*
 * Decides which npc units may act and in what order. Reading copies what the comparisons need from
 * each unit into a list, and the sorting moves only indexes into that list; company, engagement
 * and the nearest neighbour are worked out on first need and kept in the entry. sort_valets and
 * sort_enemies reorder the caller's vector at once, while start_enemies followed by next_enemy
 * hands out one actor per call. The comparisons do not always form a consistent order, so the
 * result can depend on the incoming order and on the insertion method itself.
 */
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
// Serves as the distance of an undefined cell, the cap of squared distances and the rank of a unit
// without an order key.
constexpr std::int64_t far_away = 0x7fffffff;

// The sides are the two low bytes of the type: 0x0102 has first side 0x02 and second side 0x01.
std::uint32_t first_side(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}

std::uint32_t second_side(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}

// A unit without a record is not excluded.
bool excluded(const unit::unit_t& unit) {
    return unit.record() != nullptr && unit.record()->has(info::unit_flag_t::inanimate);
}

// INT32_MIN in either coordinate is enough to make a cell undefined.
bool defined(math::point_t cell) {
    return cell.x != INT32_MIN && cell.y != INT32_MIN;
}

/// Squared distance, far for an undefined cell, never beyond the int range.
std::int64_t squared_distance(math::point_t a, math::point_t b) {
    if (!defined(a) || !defined(b)) {
        return far_away;
    }
    // Widened before subtracting, so the difference cannot overflow an int. Cells (1, 2) and (4,
    // 6) give 9 + 16 = 25; cells 50000 apart in x alone would give 2500000000 and are capped at
    // 2147483647.
    const std::int64_t dx = std::int64_t{a.x} - b.x;
    const std::int64_t dy = std::int64_t{a.y} - b.y;
    return std::min(dx * dx + dy * dy, far_away);
}

// The bounds are compared inclusively, so areas that merely share an edge or a corner touch: one
// from left 3 to right 4 touches one from left 4 to right 5.
bool areas_touch(const math::rect_t& a, const math::rect_t& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A late unit ranks behind all that are not late; within each group the smaller rank goes first.
struct order_rank_t {
    std::int64_t rank = far_away;
    bool late = false;
};

} // namespace

namespace {

logic::log_t& slow_controller(unit::unit_t& unit) {
    // An npc's controller is its ai record; asking for it by kind is the slow way to the same record.
    return unit.ai ? *unit.ai : logic::controller_of(unit);
}

} // namespace

// Returns the stored value as it stands, without the clearing that slow_state does.
std::int32_t slow_counter(unit::unit_t& unit) {
    return slow_controller(unit).passive28_state;
}

// Asking can change the controller: a value left over after the unit lost passive 28 is reset to 0
// here, so it cannot hold the unit back any longer.
std::int32_t slow_state(unit::unit_t& unit) {
    logic::log_t& controller = slow_controller(unit);
    if (controller.passive28_state != 0 && !unit.has_passive(slow_passive)) {
        controller.passive28_state = 0;
    }
    return controller.passive28_state;
}

bool npc_eligible(unit::unit_t& unit, bool no_count, bool acted) {
    if (excluded(unit)) {
        return false;
    }
    // The ai record is consulted only for units with neither bit 0x01 nor bit 0x10 in the first
    // side. Having acted or passed counts only under no_count, whereas phase_done bars just the
    // units with a second side.
    if ((first_side(unit) & 0x11u) == 0) {
        const logic::ai_t& ai = logic::ai_of(unit);
        if (no_count && (ai.acted || ai.passed)) {
            return false;
        }
        if (ai.phase_done && second_side(unit) != 0) {
            return false;
        }
    }
    // A negative slow state bars the unit unless its first side has bit 0x02 or 0x10.
    if ((first_side(unit) & 0x12u) == 0 && slow_state(unit) < 0) {
        return false;
    }
    // Tested last, so a leftover slow state is cleared above even for a unit that has already
    // acted.
    return !acted;
}

// Reduces the state to its sign: 5 gives 1, -3 gives -1 and 0 stays 0.
std::int32_t double_action_test(const unit::unit_t& unit) {
    const std::int32_t state = unit.pair_state_27_28();
    return state > 0 ? 1 : (state < 0 ? -1 : 0);
}

// One rule shared by all orderers, created on the first call. While it is empty, no unit counts as
// engaged.
hook_t<bool(unit::unit_t& unit, unit::unit_t& phase_unit)>& engagement_rule() {
    static hook_t<bool(unit::unit_t&, unit::unit_t&)> rule;
    return rule;
}

// Resets what depends on the moment of reading. The room cache is kept, so one orderer goes on
// using the room answers it already has.
void npc_orderer_t::start_reading(std::size_t count) {
    others_.clear();
    others_ready_ = false;
    phase_cell_ = phase_unit_.position();
    phase_room_ = room_of(phase_cell_);
    list_.clear();
    list_.reserve(count);
}

void npc_orderer_t::read_entry(entry_t& entry, unit::unit_t& unit, const roster_entry_t* from) {
    entry.unit = &unit;
    entry.first_side = first_side(unit);
    entry.second_side = second_side(unit);
    entry.size = unit.size;
    entry.dir = unit.dir;
    entry.cell = unit.position();
    entry.area = unit.area();
    if (from == nullptr) {
        entry.room = room_of(entry.cell);
    } else {
        // The memo belongs to the roster entry and outlasts this reading, so a unit that has not
        // left its cell needs no new room lookup.
        roster_entry_t::memo_t& memo = from->memo;
        if (memo.room_cell != entry.cell) {
            memo.room = room_of(entry.cell);
            memo.room_cell = entry.cell;
        }
        entry.room = memo.room;
    }
    entry.distance = squared_distance(entry.cell, phase_cell_);
}

void npc_orderer_t::read_entries(const std::vector<actor_t>& actors) {
    start_reading(actors.size());
    for (const actor_t& actor : actors) {
        // The entry is added even when the actor is gone, since list_[i] has to stay the entry of
        // actors[i]. The comparisons put entries without a unit last.
        entry_t& entry = list_.emplace_back();
        if (const std::shared_ptr<unit::unit_t> held = actor.lock()) {
            read_entry(entry, *held);
        }
    }
    finish_reading();
}

void npc_orderer_t::read_entries(const std::vector<unit::unit_t*>& units) {
    start_reading(units.size());
    for (unit::unit_t* unit : units) {
        entry_t& entry = list_.emplace_back();
        if (unit != nullptr) {
            read_entry(entry, *unit);
        }
    }
    finish_reading();
}

void npc_orderer_t::read_entries(const std::vector<const roster_entry_t*>& entries) {
    start_reading(entries.size());
    for (const roster_entry_t* from : entries) {
        entry_t& entry = list_.emplace_back();
        if (from != nullptr && from->unit != nullptr) {
            read_entry(entry, *from->unit, from);
        }
    }
    finish_reading();
}

// Starts from the incoming order: order_ holds indexes into list_, which are also indexes into the
// caller's actors.
void npc_orderer_t::finish_reading() {
    order_.resize(list_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        order_[i] = static_cast<std::uint32_t>(i);
    }
}

// Collects the units with at least 1 hit point and their cells, once per reading. The cells are
// those at the first question and do not follow later moves.
void npc_orderer_t::ensure_others() {
    if (others_ready_) {
        return;
    }
    others_ready_ = true;
    const auto note = [this](const unit::unit_t* other) {
        if (other != nullptr && other->hp() >= 1.0) {
            others_.emplace_back(other, other->position());
        }
    };
    if (roster_ != nullptr) {
        // Asked before anybody acts, right after the actors were collected over the roster. An enemy's hit points
        // are its record's, whose stamp tells whether they can have changed since the last question.
        for (const roster_entry_t& entry : roster_->last_visited()) {
            if (entry.unit == nullptr) {
                continue;
            }
            if (entry.kind != roster_kind_t::enemy) {
                note(entry.unit);
                continue;
            }
            roster_entry_t::memo_t& memo = entry.memo;
            const std::uint32_t stamp = entry.unit->change_stamp();
            if (memo.alive < 0 || memo.alive_stamp != stamp) {
                memo.alive = entry.unit->hp() >= 1.0 ? 1 : 0;
                memo.alive_stamp = stamp;
            }
            if (memo.alive == 1) {
                others_.emplace_back(entry.unit, entry.unit->position());
            }
        }
    } else {
        for (const auto& [id, object] : host_.units()) {
            // An object that is not a unit gives null from the cast, and note skips it.
            note(dynamic_cast<const unit::unit_t*>(object.get()));
        }
    }
}

// Whether another living unit or the phase unit stands on the entry's cell. A negative company
// means not asked yet. The phase unit is compared separately, so it counts even when its hit
// points keep it out of others_.
bool npc_orderer_t::in_company(const entry_t& entry) {
    if (entry.company < 0) {
        ensure_others();
        bool company = entry.unit != &phase_unit_ && entry.cell == phase_cell_;
        for (const auto& [other, cell] : others_) {
            if (company) {
                break;
            }
            company = other != entry.unit && cell == entry.cell;
        }
        entry.company = company ? 1 : 0;
    }
    return entry.company == 1;
}

bool npc_orderer_t::valet_before(const entry_t& a, const entry_t& b) {
    // A missing unit goes behind a present one, and two missing ones are equal.
    if (!a.unit || !b.unit) {
        return a.unit && !b.unit;
    }
    // Unless both have bit 0x02 neither goes first, so such a unit equals every other present unit
    // even where those two differ between themselves.
    if ((a.first_side & 0x02u) == 0 || (b.first_side & 0x02u) == 0) {
        return false;
    }
    const bool a_company = in_company(a);
    const bool b_company = in_company(b);
    if (a_company != b_company) {
        return a_company;
    }
    // Bit 0x01 gives rank -1, ahead of every position from 0 up. A unit without a key gets the far
    // rank but is not late, so it still precedes the late ones. Positions 3 and 5 without a tie
    // and position 0 with one come out as 3, 5, 0.
    const auto rank_of = [this](const entry_t& entry) {
        if ((entry.first_side & 0x01u) != 0) {
            return order_rank_t{-1, false};
        }
        if (entry.first_side == 0) {
            return order_rank_t{};
        }
        const std::optional<unit::order_key_t> key = host_.order_key(entry.unit->id());
        return key ? order_rank_t{std::int64_t{key->position}, key->tie} : order_rank_t{};
    };
    const order_rank_t ka = rank_of(a);
    const order_rank_t kb = rank_of(b);
    if (ka.late != kb.late) {
        return !ka.late;
    }
    return ka.rank < kb.rank;
}

// The rule is asked at most once per entry; a negative value means not asked yet, and later calls
// return the stored 0 or 1.
std::int32_t npc_orderer_t::engagement(const entry_t& entry) {
    if (entry.engaged < 0) {
        entry.engaged = engagement_rule() && engagement_rule()(*entry.unit, phase_unit_) ? 1 : 0;
    }
    return entry.engaged;
}

// The squared distance to the closest living unit other than itself, or far_away when there is
// none. Negative means not computed yet, which works because a real distance is never below 0.
std::int64_t npc_orderer_t::nearest_other(const entry_t& entry) {
    if (entry.nearest < 0) {
        ensure_others();
        std::int64_t nearest = far_away;
        for (const auto& [other, cell] : others_) {
            if (other != entry.unit) {
                nearest = std::min(nearest, squared_distance(entry.cell, cell));
            }
        }
        entry.nearest = nearest;
    }
    return entry.nearest;
}

bool npc_orderer_t::by_distance(const entry_t& a, const entry_t& b) {
    // enemy_before gets here only with equal sizes, so testing a is enough. Units of another size
    // than 1 are equals here and keep the order they came in.
    if (a.size != 1) {
        return false;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return nearest_other(a) < nearest_other(b);
}

bool npc_orderer_t::enemy_before(const entry_t& a, const entry_t& b) {
    if (!a.unit || !b.unit) {
        return a.unit && !b.unit;
    }
    // Marks count only when both units have one and the lowest bits differ: 1 goes ahead of 2,
    // while 1 and 3 are equals. A unit without a mark is judged by the later keys, which can make
    // three units disagree in a circle.
    if (a.second_side != 0 && b.second_side != 0 && (a.second_side & 1u) != (b.second_side & 1u)) {
        return (a.second_side & 1u) != 0;
    }
    // The order class is the unit's size: the small ones first.
    if (a.size != b.size) {
        return a.size < b.size;
    }
    if (areas_touch(a.area, b.area)) {
        // Engagement matters only between touching units that are both in the phase unit's room.
        if (phase_room_ >= 0 && a.room == phase_room_ && b.room == phase_room_) {
            const std::int32_t key_a = engagement(a);
            const std::int32_t key_b = engagement(b);
            // Two engaged units are equals: the distance decides, as for two that are not.
            if (key_a != key_b) {
                return key_a == 1;
            }
        } else if (a.room < 0 && b.room < 0 && a.dir == b.dir) {
            // Touching units with negative rooms and the same direction go by one coordinate: the
            // smaller y for 0, the larger x for 2, the larger y for 4, the smaller x for 6. With
            // direction 2, a unit at x 7 precedes one at x 6. Equal coordinates fall through to
            // the distance.
            switch (a.dir) {
            case 0:
                if (a.cell.y != b.cell.y) {
                    return a.cell.y < b.cell.y;
                }
                break;
            case 2:
                if (a.cell.x != b.cell.x) {
                    return a.cell.x > b.cell.x;
                }
                break;
            case 4:
                if (a.cell.y != b.cell.y) {
                    return a.cell.y > b.cell.y;
                }
                break;
            case 6:
                if (a.cell.x != b.cell.x) {
                    return a.cell.x < b.cell.x;
                }
                break;
            default: break;
            }
        }
    }
    return by_distance(a, b);
}

void npc_orderer_t::write_order(std::vector<actor_t>& actors) {
    // All actors are moved out first, as writing in place would overwrite some that are still to
    // be placed. With order_ 2, 0, 1 the old third actor comes first, then the old first and
    // second.
    moved_.clear();
    for (actor_t& actor : actors) {
        moved_.push_back(std::move(actor));
    }
    for (std::size_t i = 0; i < order_.size(); ++i) {
        actors[i] = std::move(moved_[order_[i]]);
    }
    moved_.clear();
}

std::int32_t npc_orderer_t::room_of(math::point_t cell) {
    // Marks a cell nobody asked about yet. It differs from -1, so a negative room can be cached
    // like any other answer.
    constexpr std::int32_t unasked = INT32_MIN;
    if (rooms_.empty()) {
        grid_ = host_.grid();
        if (grid_.width > 0 && grid_.height > 0) {
            rooms_.assign(static_cast<std::size_t>(grid_.width) * static_cast<std::size_t>(grid_.height), unasked);
        }
    }
    // Cells outside the grid have no slot in the cache and go to the host each time. Inside, with
    // a width of 10, cell (3, 2) uses slot 3 + 2 * 10 = 23.
    if (cell.x < 0 || cell.y < 0 || cell.x >= grid_.width || cell.y >= grid_.height || rooms_.empty()) {
        return host_.room_of(cell);
    }
    std::int32_t& room = rooms_[static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * grid_.width];
    if (room == unasked) {
        room = host_.room_of(cell);
    }
    return room;
}

void npc_orderer_t::sort_valets(std::vector<actor_t>& actors) {
    read_entries(actors);
    // valet_before is no strict weak order, which std::stable_sort requires, so the insertion sort
    // is needed here.
    stable_insertion_sort(order_, [&](std::uint32_t a, std::uint32_t b) { return valet_before(list_[a], list_[b]); });
    write_order(actors);
}

bool npc_orderer_t::ordered_by_keys() {
    // Without touching areas the enemy order is a chain of keys (gone last, the mark, the size, the distance, the
    // nearest neighbour), provided the marks are compared between all units or none.
    std::size_t marked = 0;
    std::size_t live = 0;
    std::vector<std::pair<math::point_t, std::size_t>>& cells = cells_;
    cells.clear();
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const entry_t& entry = list_[i];
        if (entry.unit == nullptr) {
            continue;
        }
        ++live;
        marked += entry.second_side != 0 ? 1 : 0;
        // Right and bottom are exclusive here: an area from left 3 to right 5 covers x 3 and 4.
        for (std::int32_t y = entry.area.top; y < entry.area.bottom; ++y) {
            for (std::int32_t x = entry.area.left; x < entry.area.right; ++x) {
                cells.push_back({{x, y}, i});
            }
        }
    }
    // With marks 1, 0 and 2, the 0 is compared by size and distance while 1 and 2 go by the mark,
    // so no single chain of keys describes the order.
    if (marked != 0 && marked != live) {
        return false;
    }
    const auto less = [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    };
    std::sort(cells.begin(), cells.end(), less);
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const entry_t& entry = list_[i];
        if (entry.unit == nullptr) {
            continue;
        }
        // Looks through the area and a border one cell wide around it, corners included, which
        // matches the inclusive test in areas_touch. The 64-bit counters keep the step below left
        // or past right from overflowing.
        for (std::int64_t y = std::int64_t{entry.area.top} - 1; y <= entry.area.bottom; ++y) {
            for (std::int64_t x = std::int64_t{entry.area.left} - 1; x <= entry.area.right; ++x) {
                const std::pair<math::point_t, std::size_t> probe{
                    {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, 0};
                for (auto found = std::lower_bound(cells.begin(), cells.end(), probe, less);
                     found != cells.end() && found->first == probe.first; ++found) {
                    // The unit's own cells are in the list too and do not count as a neighbour.
                    if (found->second != i) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

void npc_orderer_t::sort_enemies(std::vector<actor_t>& actors) {
    read_entries(actors);
    const auto before = [&](std::uint32_t a, std::uint32_t b) { return enemy_before(list_[a], list_[b]); };
    // Any stable sort gives what the insertion gives when the order is a strict weak one.
    if (ordered_by_keys()) {
        std::stable_sort(order_.begin(), order_.end(), before);
    } else {
        stable_insertion_sort(order_, before);
    }
    write_order(actors);
}

// Both vectors must match index by index: the order is worked out from the units, and the picks
// are taken from the actors.
void npc_orderer_t::start_enemies(const std::vector<const actor_t*>& actors, const std::vector<unit::unit_t*>& units) {
    read_entries(units);
    start_queue(actors);
}

void npc_orderer_t::start_enemies(const std::vector<const actor_t*>& actors,
                                  const std::vector<const roster_entry_t*>& entries) {
    read_entries(entries);
    start_queue(actors);
}

void npc_orderer_t::start_queue(const std::vector<const actor_t*>& actors) {
    // Only the address is kept, so the caller's vector has to stay alive and unchanged until the
    // last next_enemy.
    actors_ = &actors;
    // The engagement is the one answer that asks the rules about the floor as it is: ask it now for every unit that
    // may need it, before anybody acts. A lone unit is compared with nobody.
    if (list_.size() >= 2 && engagement_rule() && phase_room_ >= 0) {
        for (entry_t& entry : list_) {
            if (entry.unit != nullptr && entry.room == phase_room_) {
                (void)engagement(entry);
            }
        }
    }
}

// Each call makes one pick and removes it from order_; null means that none are left. The returned
// pointer points into the vector given to start_enemies.
const npc_orderer_t::actor_t* npc_orderer_t::next_enemy() {
    if (order_.empty()) {
        return nullptr;
    }
    // The insertion leaves in front the last unit that is before every unit that came ahead of it; the rest keep
    // the order they would have had without it. A unit that is not before the one in front so far is none.
    std::size_t front = 0;
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const entry_t& candidate = list_[order_[i]];
        if (!enemy_before(candidate, list_[order_[front]])) {
            continue;
        }
        bool first = true;
        // The comparison with the front was made just above, so it is skipped. If unit 1 is before
        // unit 0 and unit 2 is before unit 1 but not before unit 0, unit 2 fails here and unit 1
        // stays in front.
        for (std::size_t k = 0; k < i && first; ++k) {
            first = k == front || enemy_before(candidate, list_[order_[k]]);
        }
        if (first) {
            front = i;
        }
    }
    const std::uint32_t picked = order_[front];
    // Erasing rather than swapping keeps the rest in their order, on which the next pick depends.
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(front));
    // The neighbours are read before the first unit acts, for the picks that follow.
    if (!order_.empty()) {
        ensure_others();
    }
    return (*actors_)[picked];
}

} // namespace velmora::battle::turn
