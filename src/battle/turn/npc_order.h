#pragma once

#include "battle/system/system.h"
#include "battle/turn/phase_cells.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
struct order_key_t;
} // namespace velmora::battle::unit

/// Which npcs may act in a step of the npc phase, which take a second action, and in which order they act.
namespace velmora::battle::turn {

class npc_phase_host_t;

/// The controller's slow counter, which only counts while the unit holds passive 28: reading it clears it otherwise.
/// Negative keeps the unit from acting.
[[nodiscard]] std::int32_t slow_state(unit::unit_t& unit);
/// The slow counter as it stands, without clearing it.
[[nodiscard]] std::int32_t slow_counter(unit::unit_t& unit);

/// The ids of the units that acted or were handled in a phase. They are few and asked for every unit of every
/// collection, so they are kept in a sorted flat list.
class acted_ids_t {
public:
    acted_ids_t() = default;
    acted_ids_t(std::initializer_list<gameid::UNIT_ID> ids) {
        for (const gameid::UNIT_ID id : ids) {
            insert(id);
        }
    }
    void insert(gameid::UNIT_ID id) {
        const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (at == ids_.end() || *at != id) {
            ids_.insert(at, id);
        }
    }
    void erase(gameid::UNIT_ID id) {
        const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (at != ids_.end() && *at == id) {
            ids_.erase(at);
            ++erasures_;
        }
    }
    /// How many ids were taken out so far: while it stays, a unit once among the ids still is.
    [[nodiscard]] std::uint64_t erasures() const { return erasures_; }
    [[nodiscard]] bool contains(gameid::UNIT_ID id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
    [[nodiscard]] std::size_t size() const { return ids_.size(); }
    /// In increasing order.
    [[nodiscard]] const std::vector<gameid::UNIT_ID>& ids() const { return ids_; }

private:
    std::vector<gameid::UNIT_ID> ids_;
    std::uint64_t erasures_ = 0;
};

/// Whether the unit may act in this step of the phase, told whether it is among the acted ids. A unit that acted is
/// refused, but asking still clears a slow counter that its passive no longer backs, as it does for any unit that gets
/// that far.
[[nodiscard]] bool npc_eligible(unit::unit_t& unit, bool no_count, bool acted);

/// A second action: 1 takes it, 0 does not, -1 does not and the unit goes on the slowed list.
[[nodiscard]] std::int32_t double_action_test(const unit::unit_t& unit);

/// What the enemy order asks of the target rules: whether the unit is engaged with the phase's unit, reaching it or
/// in reach of another. Empty, nobody is.
[[nodiscard]] hook_t<bool(unit::unit_t& unit, unit::unit_t& phase_unit)>& engagement_rule();

/// The acting orders of companions and of enemies, relative to the phase's unit. What the rules ask of each unit
/// is read once per sort into its record, and the company, engagement and neighbour answers once per unit.
class npc_orderer_t {
public:
    using actor_t = std::weak_ptr<unit::unit_t>;

    /// With the phase's roster, the units' kinds are not worked out again, and the other units are those of its last
    /// visit: a sort or a queue then starts right after the actors were collected over it.
    npc_orderer_t(npc_phase_host_t& host, unit::unit_t& phase_unit, unit_roster_t* roster = nullptr)
        : host_(host), phase_unit_(phase_unit), roster_(roster) {}

    /// Sorts in place, stably: a unit moves in front of another only when it is strictly before it, so a rule that
    /// leaves two units unordered keeps them as they came, and no comparison ever reaches outside the list.
    void sort_valets(std::vector<actor_t>& actors);
    void sort_enemies(std::vector<actor_t>& actors);

    /// The enemies in the order that `sort_enemies` gives, handed out one at a time and worked out only as far as
    /// they are asked for: an actors loop that stops at its first actor pays for no more. Everything the order asks
    /// of the units and the floor is read when the queue starts, so the units may act between two picks. The
    /// orderer keeps no unit alive. `units` are the actors' units, all alive now; `actors` and what they point to
    /// must stay as they are until the last pick.
    void start_enemies(const std::vector<const actor_t*>& actors, const std::vector<unit::unit_t*>& units);
    /// The same for actors collected over the phase's roster: `entries` are theirs, and keep what the queues read of
    /// the units for the next start.
    void start_enemies(const std::vector<const actor_t*>& actors, const std::vector<const roster_entry_t*>& entries);
    /// The next enemy of the order; null after the last.
    [[nodiscard]] const actor_t* next_enemy();

private:
    struct entry_t {
        /// Null for a unit that was gone when the order started. Once units act, it only tells them apart.
        unit::unit_t* unit = nullptr;
        std::uint32_t first_side = 0;
        std::uint32_t second_side = 0;
        std::int32_t size = 0;
        std::int32_t dir = 0;
        math::point_t cell;
        math::rect_t area;
        std::int32_t room = -1;
        std::int64_t distance = 0;
        /// -1 until asked.
        mutable std::int32_t company = -1;
        mutable std::int32_t engaged = -1;
        mutable std::int64_t nearest = -1;
    };

    /// Reads the actors into `list_`, the phase's unit into `phase_cell_` and `phase_room_`: the actors that are still
    /// alive, or the units given for them.
    void read_entries(const std::vector<actor_t>& actors);
    void read_entries(const std::vector<unit::unit_t*>& units);
    void read_entries(const std::vector<const roster_entry_t*>& entries);
    void read_entry(entry_t& entry, unit::unit_t& unit, const roster_entry_t* from = nullptr);
    void start_queue(const std::vector<const actor_t*>& actors);
    void start_reading(std::size_t count);
    void finish_reading();
    bool valet_before(const entry_t& a, const entry_t& b);
    bool enemy_before(const entry_t& a, const entry_t& b);
    bool in_company(const entry_t& entry);
    std::int32_t engagement(const entry_t& entry);
    std::int64_t nearest_other(const entry_t& entry);
    bool by_distance(const entry_t& a, const entry_t& b);
    [[nodiscard]] bool ordered_by_keys();
    void write_order(std::vector<actor_t>& actors);
    /// The room of a cell. The rooms of the floor stay as they are while an orderer lives (one phase), so each cell
    /// is asked once.
    std::int32_t room_of(math::point_t cell);
    /// Gathers the live units' cells on the first question that needs them.
    void ensure_others();

    npc_phase_host_t& host_;
    unit::unit_t& phase_unit_;
    unit_roster_t* roster_;
    math::point_t phase_cell_;
    std::int32_t phase_room_ = -1;
    /// The actors as read, in the order they came; kept from one sort to the next so that a phase allocates them
    /// once.
    std::vector<entry_t> list_;
    /// The actors that the queue hands out.
    const std::vector<const actor_t*>* actors_ = nullptr;
    std::vector<actor_t> moved_;
    /// The rooms asked so far, by cell; `unasked` where not yet.
    std::vector<std::int32_t> rooms_;
    logic::cell_grid_t grid_;
    /// Places in `list_`: the sort's result, or the queue's enemies not handed out yet, in the order they came.
    std::vector<std::uint32_t> order_;
    /// The live units' cells, gathered once a sort. The pointers only tell the units apart.
    std::vector<std::pair<const unit::unit_t*, math::point_t>> others_;
    bool others_ready_ = false;
    /// Scratch of the test for touching areas.
    std::vector<std::pair<math::point_t, std::size_t>> cells_;
};

/// The insertion sort of the acting orders.
template <class T, class Before>
void stable_insertion_sort(std::vector<T>& items, Before&& before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && before(items[i], items[j - 1])) {
            --j;
        }
        if (j != i) {
            T moved = std::move(items[i]);
            for (std::size_t k = i; k > j; --k) {
                items[k] = std::move(items[k - 1]);
            }
            items[j] = std::move(moved);
        }
    }
}

} // namespace velmora::battle::turn
