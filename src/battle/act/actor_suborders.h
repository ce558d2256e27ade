#pragma once

#include "battle/act/suborder.h"
#include "battle/act/value_orders.h"
#include "data/game_id.h"
#include "interface/interface.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// Suborders of an action that make, show, hide, reshape, move and remove units' actors at their moments.
namespace velmora::battle::act {

/// Makes a unit's actor at the second time, as the unit stood when the suborder was made, with its entry style:
/// 1 drops in from above, 2 and 3 appear in singly 35 or 32, 4 fades in, 5 plays its entry, any other just appears.
class add_actor_t final : public suborder_t {
public:
    add_actor_t() = default;
    /// As the unit stands now: its place and facing, then what the new actor shows and what it keeps until it is in
    /// place; an empty object keeps nothing.
    add_actor_t(const std::shared_ptr<unit::unit_t>& shown, gameid::UNIT_ID shown_id, double hp, double max_hp,
                std::vector<std::int32_t>&& shown_conditions, std::vector<Interface::aura_t>&& shown_passives,
                std::int32_t entry_style, std::uint8_t flag, std::shared_ptr<const void>&& kept);

    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::weak_ptr<unit::unit_t> unit;
    math::point_t shown_cell;
    std::int32_t shown_dir = 0;
    gameid::UNIT_ID id = 0;
    double shown_hp = 0;
    double shown_max = 0;
    std::vector<std::int32_t> conditions;
    std::vector<Interface::aura_t> passives;
    std::int32_t entry = 0;
    std::uint8_t entry_flag = 0;
    /// Keeps the unit alive while the suborder waits to play.
    std::shared_ptr<unit::unit_t> unit_ref;
    /// Kept until the new actor is in place.
    std::vector<std::shared_ptr<const void>> keep;
    /// While it lives the new actor is faded with it.
    std::weak_ptr<const void> fade_token;

private:
    push_point_t body(Interface::interface_t& facade, unit::unit_t& shown, push_point_t point);
};

/// Fades a unit's actor out at the second time; with its own token it stays hidden as long as the action lives.
class hide_actor_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    std::shared_ptr<int> token;
    bool flag_a = false;
    bool flag_b = false;
    bool own_token = false;
};

/// Gives an actor a new shape and footer, at the start or at the second time.
class modify_actor_s final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    math::rect_t area;
    /// Made by the stage, which knows what a shape holds.
    std::shared_ptr<const Interface::actor_shape_t> shape;
    footer_value_t footer;
    bool at_start = false;
};

/// Turns an actor and puts it on a cell at the fourth time, taking the view there first when asked.
class dash_actor_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t dir = 0;
    math::point_t cell;
    bool look = false;
    gameid::UNIT_ID id = 0;
};

/// Shows each actor whose anchor still lives, once: an entry shows only the first time.
template <std::int32_t N>
class shows_so final : public timing_suborder_t {
public:
    shows_so() : timing_suborder_t(N) {}

    std::vector<std::pair<gameid::UNIT_ID, std::weak_ptr<const void>>> entries;
    bool flag_a = false;
    bool flag_b = false;
    std::int32_t count = 0;

private:
    void body(Interface::interface_t& facade, const push_point_t& point) override {
        for (auto& [unit, anchor] : entries) {
            if (const std::shared_ptr<const void> locked = anchor.lock()) {
                anchor.reset();
                point->push(facade.show_actor(unit, locked, {}, {}, count));
            }
        }
    }
};

/// Fades each actor whose anchor still lives towards its alpha, once.
template <std::int32_t N>
class hides_so final : public timing_suborder_t {
public:
    hides_so() : timing_suborder_t(N) {}

    std::vector<std::tuple<gameid::UNIT_ID, double, std::weak_ptr<const void>>> entries;
    bool flag_a = false;
    bool flag_b = false;
    std::int32_t count = 0;

private:
    void body(Interface::interface_t& facade, const push_point_t& point) override {
        for (auto& [unit, alpha, anchor] : entries) {
            if (const std::shared_ptr<const void> locked = anchor.lock()) {
                anchor.reset();
                point->push(facade.fade_actor(unit, locked, {}, {}, count, alpha));
            }
        }
    }
};

/// Lets an object go when the presentation reaches the moment.
template <std::int32_t N>
class discard_object_t final : public timing_suborder_t {
public:
    explicit discard_object_t(std::shared_ptr<const void> kept) : timing_suborder_t(N), object(std::move(kept)) {}

    std::shared_ptr<const void> object;

private:
    void body(Interface::interface_t& facade, const push_point_t& point) override {
        point->push(facade.release(std::move(object)));
    }
};

template <std::int32_t N>
class discard_objects_t final : public timing_suborder_t {
public:
    explicit discard_objects_t(std::vector<std::shared_ptr<const void>> kept)
        : timing_suborder_t(N), objects(std::move(kept)) {}

    std::vector<std::shared_ptr<const void>> objects;

private:
    void body(Interface::interface_t& facade, const push_point_t& point) override {
        std::vector<Interface::held_t> released(objects.begin(), objects.end());
        objects.clear();
        point->push(facade.release_all(std::move(released)));
    }
};

} // namespace velmora::battle::act
