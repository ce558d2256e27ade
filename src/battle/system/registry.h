#pragma once

#include "battle/unit/order_key.h"
#include "data/game_id.h"
#include "foundation/util/points.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::info {
struct passiveinf_t;
}

namespace velmora::battle {

/// The units that the turn processing, the npcs and the effect kinds walk, in acting order: keyed by each unit's
/// acting-order key. It holds the units weakly: the battle owns them.
///
/// A walk may start another walk, add units or remove them: a nested walk steps over units that are gone, and only
/// the outermost one drops their entries, so no walk loses its place.
template <class Unit>
class basic_unit_registry_t {
public:
    using key_t = unit::order_key_t;

    /// Enters the unit under its key, or moves it there when it is entered under another. A key that another unit
    /// holds gives it the place after the last key. Answers the key it stands under.
    key_t add(const std::shared_ptr<Unit>& unit, key_t key) {
        if (const auto held = keys_.find(unit->id()); held != keys_.end()) {
            if (held->second == key && live_at(key) == unit) {
                return key;
            }
            remove(unit->id());
        }
        if (const std::shared_ptr<Unit> other = live_at(key); other && other != unit) {
            const key_t last = units_.rbegin()->first;
            key = {last.position + 1, last.tie};
        }
        units_.insert_or_assign(key, unit);
        keys_[unit->id()] = key;
        return key;
    }
    /// During a walk the entry stays, empty, until the outermost walk meets it.
    void remove(gameid::UNIT_ID id) {
        const auto held = keys_.find(id);
        if (held == keys_.end()) {
            return;
        }
        const auto found = units_.find(held->second);
        keys_.erase(held);
        if (found == units_.end()) {
            return;
        }
        if (const std::shared_ptr<Unit> unit = found->second.lock(); unit && unit->id() != id) {
            return;
        }
        if (depth_ == 0) {
            units_.erase(found);
        } else {
            found->second.reset();
        }
    }
    [[nodiscard]] std::shared_ptr<Unit> find(gameid::UNIT_ID id) const {
        const auto held = keys_.find(id);
        if (held == keys_.end()) {
            return nullptr;
        }
        std::shared_ptr<Unit> unit = live_at(held->second);
        return unit && unit->id() == id ? unit : nullptr;
    }
    /// The key that the unit stands under; none for a unit that is not entered.
    [[nodiscard]] std::optional<key_t> key_of(gameid::UNIT_ID id) const {
        const auto held = keys_.find(id);
        return held == keys_.end() ? std::nullopt : std::optional<key_t>{held->second};
    }
    /// Entries, live or not yet dropped.
    [[nodiscard]] std::size_t size() const { return units_.size(); }
    [[nodiscard]] std::int32_t visit_depth() const { return depth_; }

    /// Calls the work for every live unit in key order; answers false.
    bool for_each_unit(const std::function<void(Unit&)>& work) {
        visit([&work](Unit& unit) {
            work(unit);
            return false;
        });
        return false;
    }
    /// Stops at the first unit for which the predicate answers true, and answers true then.
    bool any_unit(const std::function<bool(Unit&)>& predicate) { return visit(predicate); }

private:
    [[nodiscard]] std::shared_ptr<Unit> live_at(const key_t& key) const {
        const auto found = units_.find(key);
        return found == units_.end() ? nullptr : found->second.lock();
    }

    bool visit(const std::function<bool(Unit&)>& work) {
        const std::int32_t outer = depth_++;
        for (auto entry = units_.begin(); entry != units_.end();) {
            if (std::shared_ptr<Unit> unit = entry->second.lock()) {
                const bool stop = work(*unit);
                unit.reset();
                if (stop) {
                    --depth_;
                    return true;
                }
                ++entry;
            } else if (outer == 0) {
                entry = units_.erase(entry);
            } else {
                ++entry;
            }
        }
        --depth_;
        return false;
    }

    std::map<key_t, std::weak_ptr<Unit>, unit::order_key_less> units_;
    std::map<gameid::UNIT_ID, key_t> keys_;
    std::int32_t depth_ = 0;
};

using unit_registry_t = basic_unit_registry_t<unit::unit_t>;

/// The ids of the units with at least one hit point.
template <class Unit>
void collect_live_unit_ids(basic_unit_registry_t<Unit>& registry, std::vector<gameid::UNIT_ID>& ids) {
    registry.for_each_unit([&ids](Unit& unit) {
        if (unit.hp() >= 1.0) {
            ids.push_back(unit.id());
        }
    });
}

/// One passive-10 record held `count` times: the increment becomes max(floor, increment + step * count), with the
/// floor and the step the record's first two words. Wide, and saturated to the int range.
[[nodiscard]] std::int32_t fold_tp_increment(std::int32_t increment, std::int32_t floor, std::int32_t step,
                                             std::int32_t count);

/// Folds every live unit's passive-10 records into the turn's TP increment, in acting order; `found` tells whether any
/// unit was met (the turn processing then adds its bonus).
[[nodiscard]] std::int32_t visit_turn_tp(unit_registry_t& registry, std::int32_t base, bool& found);

} // namespace velmora::battle
