#pragma once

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
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::info {
struct passiveinf_t;
}

namespace velmora::battle {

/// Units of the floor by id, for removal, targeting and the walks of the turn processing and the npcs. It holds the
/// units weakly: the battle owns them.
///
/// A walk may start another walk, add units or remove them: a nested walk steps over units that are gone, and only
/// the outermost one drops their entries, so no walk loses its place.
template <class Unit>
class basic_unit_registry_t {
public:
    void add(const std::shared_ptr<Unit>& unit) { units_[unit->id()] = unit; }
    /// During a walk the entry stays, empty, until the outermost walk meets it.
    void remove(gameid::UNIT_ID id) {
        const auto found = units_.find(id);
        if (found == units_.end()) {
            return;
        }
        if (depth_ == 0) {
            units_.erase(found);
        } else {
            found->second.reset();
        }
    }
    [[nodiscard]] std::shared_ptr<Unit> find(gameid::UNIT_ID id) const {
        const auto found = units_.find(id);
        return found == units_.end() ? nullptr : found->second.lock();
    }
    /// Entries, live or not yet dropped.
    [[nodiscard]] std::size_t size() const { return units_.size(); }
    [[nodiscard]] std::int32_t visit_depth() const { return depth_; }

    /// Calls the work for every live unit in id order; answers false.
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

    std::map<gameid::UNIT_ID, std::weak_ptr<Unit>> units_;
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

/// Folds every live unit's passive-10 records into the turn's TP increment, in id order; `found` tells whether any
/// unit was met (the turn processing then adds its bonus).
[[nodiscard]] std::int32_t visit_turn_tp(unit_registry_t& registry, std::int32_t base, bool& found);

} // namespace velmora::battle
