#pragma once

#include "battle/act/order.h"
#include "battle/act/participant.h"
#include "battle/act/suborder.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Orders that show a change of a unit's numbers or status that the rules have already made. Each carries a copy of
/// what to show; all but the level change run beside what follows on their chain.
namespace velmora::battle::act {

/// The number shown for a recorded change of hit points. A loss that empties the gauge, or a forced one, shows at
/// least the hit points there were; a gain that fills it shows at least the room that was left.
[[nodiscard]] std::int32_t shown_change(const hp_ex& record);

class change_hp_t final : public toppable_t, public has_target_t {
public:
    explicit change_hp_t(gameid::UNIT_ID shown_unit, std::int32_t container = 0) : toppable_t(shown_unit, container) {
        unit = shown_unit;
    }

    hp_ex hp;
    math::rect_t pop_area;
    /// The unit's hit points are on the player's panel, or on a companion's entry.
    bool dp_gauge = false;
    bool pc_gauge = false;
    bool pop = false;
    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class pop_hp_t final : public toppable_t, public has_target_t {
public:
    explicit pop_hp_t(gameid::UNIT_ID shown_unit, std::int32_t container = 0) : toppable_t(shown_unit, container) {
        unit = shown_unit;
    }

    hp_ex hp;
    math::rect_t pop_area;
    bool flag = false;
    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class change_tp_t final : public toppable_t, public has_target_t {
public:
    explicit change_tp_t(gameid::UNIT_ID shown_unit, std::int32_t container = 0) : toppable_t(shown_unit, container) {
        unit = shown_unit;
    }

    std::int32_t tp = 0;
    std::int32_t max_tp = 0;
    bool flag = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class change_dp_t final : public toppable_t {
public:
    explicit change_dp_t(std::int32_t value) : toppable_t(0, 0), dp(value) {}

    std::int32_t dp = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// The companions' turn counter is not shown: the order only keeps its place in the list.
class change_valet_turn_t final : public toppable_t {
public:
    change_valet_turn_t() : toppable_t(0, 0) {}

    std::array<std::int32_t, 4> values{};

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class change_lv_t final : public toppable_t, public has_target_t {
public:
    explicit change_lv_t(gameid::UNIT_ID shown_unit, std::int32_t container = 0) : toppable_t(shown_unit, container) {
        unit = shown_unit;
        view_unit = shown_unit;
    }

    std::int32_t level = 0;
    double hp = 0;
    double max_hp = 0;
    /// How many levels were gained; a pop-up shows above 0.
    std::int32_t gained = 0;
    math::rect_t area;
    std::int32_t footer = 0;
    bool player = false;
    bool valet = false;
    bool with_sound = false;
    gameid::UNIT_ID view_unit = 0;
    /// The unit the camera follows afterwards: 0 shows no view, -1 does not go back.
    gameid::UNIT_ID follow_unit = 0;
    std::uint64_t serial = 0;
    std::u16string line;
    std::shared_ptr<const void> held;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class flash_unit_t final : public toppable_t, public has_target_t {
public:
    explicit flash_unit_t(gameid::UNIT_ID shown_unit, std::int32_t container = 0) : toppable_t(shown_unit, container) {
        unit = shown_unit;
    }

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class set_passive_t final : public toppable_t, public has_target_t {
public:
    set_passive_t(gameid::UNIT_ID shown_unit, std::int32_t kind_of_passive, bool on, bool restart)
        : toppable_t(shown_unit, 0), passive(kind_of_passive), shown(on), animated(restart) {
        unit = shown_unit;
    }

    std::int32_t passive = 0;
    bool shown = false;
    bool animated = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class actor_condition_t final : public toppable_t, public has_target_t {
public:
    explicit actor_condition_t(gameid::UNIT_ID shown_unit) : toppable_t(shown_unit, 0) { unit = shown_unit; }

    std::vector<std::int32_t> icons;
    std::vector<Interface::aura_t> auras;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class change_aura_t final : public toppable_t, public has_target_t {
public:
    change_aura_t(gameid::UNIT_ID shown_unit, Interface::aura_t shown_aura, bool on)
        : toppable_t(shown_unit, 0), aura(shown_aura), shown(on) {
        unit = shown_unit;
    }

    Interface::aura_t aura;
    bool shown = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// What a footer under an actor shows: the text, or else the value against its maximum.
struct footer_value_t {
    std::u16string text;
    double value = 0;
    double maximum = 0;
    std::int32_t mode = 0;
};

/// An actor takes a new shape, with its effects unless it is fading or the change is plain.
class modify_actor_t final : public toppable_t, public has_target_t {
public:
    modify_actor_t(gameid::UNIT_ID changed, math::rect_t at, std::shared_ptr<const Interface::actor_shape_t> new_shape)
        : toppable_t(changed, 0), area(at), shape(std::move(new_shape)) {
        unit = changed;
    }

    math::rect_t area;
    bool forced = false;
    /// Made by the stage, which knows what a shape holds.
    std::shared_ptr<const Interface::actor_shape_t> shape;
    bool plain = false;
    bool quick = false;
    footer_value_t footer;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class pop_item_t final : public toppable_t {
public:
    pop_item_t(std::int32_t item_value, math::point_t at, bool burnt)
        : toppable_t(0, 0), item(item_value), cell(at), flag(burnt) {}

    std::int32_t item = 0;
    math::point_t cell;
    bool flag = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// An item burns up where it lay, at the moment its selector names (0, 3 or 6).
template <std::int32_t N>
class burn_item_t final : public timing_suborder_t {
public:
    burn_item_t(std::int32_t burnt_flag, math::point_t at, std::int32_t item_value)
        : timing_suborder_t(N), flag(burnt_flag), cell(at), item(item_value) {}

    std::int32_t flag = 0;
    math::point_t cell;
    std::int32_t item = 0;

private:
    void body(Interface::interface_t& facade, const push_point_t& point) override {
        point->push(facade.pop_item(item, cell, flag != 0 ? 2 : 1));
    }
};

} // namespace velmora::battle::act
