#pragma once

#include "battle/unit/kinds.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::battle {

/// The companions' acting order and the indexes by number and by kind, over weak references: a companion that is
/// gone drops out. A walk may start another walk or enter a companion; only the outermost walk erases the entries of
/// companions that are gone, so no walk loses its place.
///
/// `Valet` has `order_key` (an `order_key_t` it may change itself), `id()` and `hp()`; `kind_of` gives the kind id
/// that the kind index files it under.
template <class Valet>
class valet_order_t {
public:
    using valet_ptr = std::shared_ptr<Valet>;
    using kind_of_t = std::function<std::int32_t(const Valet&)>;
    using key_t = unit::order_key_t;

    explicit valet_order_t(kind_of_t kind_of) : kind_of_(std::move(kind_of)) {}

    /// Enters one companion. A key that is taken by another gives it the place after the last one.
    void register_valet(const valet_ptr& valet) {
        if (!valet) {
            return;
        }
        const depth_guard_t guard{depth_};
        const bool entered = std::ranges::any_of(order_, [&](const auto& entry) {
            return !entry.second.owner_before(valet) && !valet.owner_before(entry.second);
        });
        if (!entered && !order_.try_emplace(valet->order_key, valet).second) {
            const key_t last = order_.rbegin()->first;
            valet->order_key = {last.position + 1, last.tie};
            order_.insert_or_assign(valet->order_key, valet);
        }
        keys_[valet->id()] = valet->order_key;
        by_number_[valet->id()] = valet;
        by_kind_[kind_of_(*valet)] = valet;
    }

    /// Enters one companion and puts the order right.
    void enlist(const valet_ptr& valet) {
        register_valet(valet);
        renumber();
    }

    /// Enters a batch after the current last companion, in the order of their own keys.
    void enlist(std::vector<valet_ptr>& valets) {
        std::erase(valets, nullptr);
        std::ranges::stable_sort(valets, unit::order_key_less{}, [](const valet_ptr& v) { return v->order_key; });
        {
            const depth_guard_t guard{depth_};
            key_t last = order_.empty() ? key_t{} : order_.rbegin()->first;
            for (const valet_ptr& valet : valets) {
                if (!unit::order_key_less{}(last, valet->order_key)) {
                    valet->order_key = {last.position + 1, last.tie};
                }
                register_valet(valet);
                last = valet->order_key;
            }
        }
        renumber();
    }

    /// Sorts the order again by the keys the companions hold now, and makes the keys strictly increasing.
    void renumber() {
        const depth_guard_t guard{depth_};
        std::vector<valet_ptr> living;
        for (const auto& [key, weak] : order_) {
            if (valet_ptr valet = weak.lock()) {
                living.push_back(std::move(valet));
            }
        }
        const auto by_key = [](const valet_ptr& a, const valet_ptr& b) {
            return unit::order_key_less{}(a->order_key, b->order_key);
        };
        if (living.size() < 2 || std::ranges::is_sorted(living, by_key)) {
            return;
        }
        std::ranges::stable_sort(living, by_key);
        order_map_t order;
        std::map<gameid::UNIT_ID, key_t> keys;
        const Valet* previous = nullptr;
        for (const valet_ptr& valet : living) {
            if (previous != nullptr && !unit::order_key_less{}(previous->order_key, valet->order_key)) {
                valet->order_key = {previous->order_key.position + 1, previous->order_key.tie};
            }
            order.insert_or_assign(valet->order_key, valet);
            keys[valet->id()] = valet->order_key;
            previous = valet.get();
        }
        order_ = std::move(order);
        keys_ = std::move(keys);
    }

    /// Calls the visit with each companion that is still there, in acting order.
    void for_each(const std::function<void(Valet&)>& visit) {
        walk([&](const valet_ptr& valet) {
            visit(*valet);
            return false;
        });
    }

    /// The companions that still exist and are living (hit points at least 1).
    [[nodiscard]] std::int32_t count_living() {
        std::int32_t count = 0;
        for_each([&count](Valet& valet) { count += living(valet) ? 1 : 0; });
        return count;
    }

    /// The companion filed under a kind; kind 0 is none.
    [[nodiscard]] valet_ptr of_kind(std::int32_t kind, bool living_only) const {
        if (kind == 0) {
            return nullptr;
        }
        const auto found = by_kind_.find(kind);
        if (found == by_kind_.end()) {
            return nullptr;
        }
        valet_ptr valet = found->second.lock();
        return valet && (!living_only || living(*valet)) ? valet : nullptr;
    }

    /// In acting order, without those that `skip` names.
    [[nodiscard]] std::vector<valet_ptr> in_order(bool living_only, const std::function<bool(const Valet&)>& skip) {
        std::vector<valet_ptr> out;
        walk([&](const valet_ptr& valet) {
            if ((!living_only || living(*valet)) && !(skip && skip(*valet))) {
                out.push_back(valet);
            }
            return false;
        });
        return out;
    }

    [[nodiscard]] valet_ptr first(bool living_only) {
        valet_ptr out;
        walk([&](const valet_ptr& valet) {
            if (!living_only || living(*valet)) {
                out = valet;
                return true;
            }
            return false;
        });
        return out;
    }

    /// The key under which a companion was entered or last renumbered.
    [[nodiscard]] std::optional<key_t> key_of(gameid::UNIT_ID number) const {
        const auto found = keys_.find(number);
        return found == keys_.end() ? std::nullopt : std::optional<key_t>{found->second};
    }

    /// The next companion after this one that exists (and is living when asked); none past the end or for a unit
    /// that is not entered.
    [[nodiscard]] valet_ptr next(gameid::UNIT_ID number, bool living_only) {
        const depth_guard_t guard{depth_};
        auto at = locate(number);
        if (at == order_.end()) {
            return nullptr;
        }
        for (++at; at != order_.end(); ++at) {
            if (valet_ptr valet = at->second.lock(); valet && (!living_only || living(*valet))) {
                return valet;
            }
        }
        return nullptr;
    }

    /// The companion before this one; none at the front (`entered` then tells whether the unit was found at all).
    [[nodiscard]] valet_ptr previous(gameid::UNIT_ID number, bool living_only, bool* entered = nullptr) {
        const depth_guard_t guard{depth_};
        auto at = locate(number);
        if (entered != nullptr) {
            *entered = at != order_.end();
        }
        while (at != order_.end() && at != order_.begin()) {
            --at;
            if (valet_ptr valet = at->second.lock(); valet && (!living_only || living(*valet))) {
                return valet;
            }
        }
        return nullptr;
    }

    /// The highest position of the entries, those of companions that are gone included; none while empty.
    [[nodiscard]] std::optional<std::uint32_t> highest_position() const {
        std::optional<std::uint32_t> highest;
        for (const auto& [key, weak] : order_) {
            highest = std::max(highest.value_or(0), key.position);
        }
        return highest;
    }

    [[nodiscard]] std::int32_t depth() const { return depth_; }
    /// Entries of the acting order, those of companions that are gone included.
    [[nodiscard]] std::size_t size() const { return order_.size(); }

    [[nodiscard]] static bool living(const Valet& valet) { return valet.hp() >= living_hp; }

private:
    using order_map_t = std::map<key_t, std::weak_ptr<Valet>, unit::order_key_less>;
    static constexpr double living_hp = 1.0;

    struct depth_guard_t {
        explicit depth_guard_t(std::int32_t& depth) : depth(depth) { ++depth; }
        ~depth_guard_t() { --depth; }
        depth_guard_t(const depth_guard_t&) = delete;
        depth_guard_t& operator=(const depth_guard_t&) = delete;
        std::int32_t& depth;
    };

    /// Stops when the work answers true.
    void walk(const std::function<bool(const valet_ptr&)>& work) {
        const std::int32_t outer = depth_;
        const depth_guard_t guard{depth_};
        for (auto entry = order_.begin(); entry != order_.end();) {
            if (valet_ptr valet = entry->second.lock()) {
                if (work(valet)) {
                    return;
                }
                ++entry;
            } else if (outer == 0) {
                entry = order_.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    /// By the unit's key first, and by a search of the whole order when the key's entry holds another.
    [[nodiscard]] typename order_map_t::iterator locate(gameid::UNIT_ID number) {
        if (const auto key = key_of(number)) {
            if (auto at = order_.find(*key); at != order_.end()) {
                if (const valet_ptr valet = at->second.lock(); valet && valet->id() == number) {
                    return at;
                }
            }
        }
        return std::ranges::find_if(order_, [number](const auto& entry) {
            const valet_ptr valet = entry.second.lock();
            return valet && valet->id() == number;
        });
    }

    kind_of_t kind_of_;
    order_map_t order_;
    std::map<gameid::UNIT_ID, key_t> keys_;
    std::map<std::int32_t, std::weak_ptr<Valet>> by_kind_;
    std::map<gameid::UNIT_ID, std::weak_ptr<Valet>> by_number_;
    std::int32_t depth_ = 0;
};

/// The two player passives that the rules ask about on every step, kept until the player's level record changes or
/// a new player is made. The key is only trusted while it is valid: a level field of 0 is a key like any other.
class player_passive_cache_t {
public:
    struct flags_t {
        bool passive_152 = false;
        bool passive_153 = false;
    };

    /// The cached flags for this key, computed again when the key differs or the cache was reset.
    template <class Compute>
    const flags_t& get(std::int32_t key, Compute&& compute) {
        if (!key_ || *key_ != key) {
            key_ = key;
            flags_ = compute();
        }
        return flags_;
    }
    void reset() { key_.reset(); }

private:
    std::optional<std::int32_t> key_;
    flags_t flags_;
};

} // namespace velmora::battle
