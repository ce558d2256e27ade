#pragma once

#include "battle/act/order.h"
#include "battle/act/participant.h"
#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "interface/interface.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

/// Suborders of an action that change the HUD when the screen shows the cause: gauges, footers, conditions, auras,
/// passive marks, companion entries and level-ups.
namespace velmora::battle::act {

/// Party bits of a unit: the player's gauges are the cockpit's own, a companion's are its entry's.
namespace party_bit {
inline constexpr std::uint32_t player = 1u << 0;
inline constexpr std::uint32_t companion = 1u << 1;
} // namespace party_bit

class show_dp_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t dp = 0;
};

class show_tp_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    std::int32_t tp = 0;
    std::int32_t max_tp = 0;
    bool flag = false;
};

/// The companions' turn count is not shown: the suborder only keeps its place in the action.
class show_valet_turn_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t race = 0;
    std::int32_t reserved = 0;
    std::int32_t count = 0;
    std::int32_t value = 0;
};

/// A companion's entry on the cockpit.
struct valet_entry_t {
    gameid::UNIT_ID unit = 0;
    std::int32_t actor_id = 0;
    double hp = 0;
    double max_hp = 0;
    std::int32_t level = 0;
    /// The companion's place in the acting order; the panels sort as the companions act.
    std::int32_t order = 0;
    bool tie = false;
};

class add_valet_cockpit_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    valet_entry_t entry;
};

/// The same as an order of a step: the entry appears beside what follows, in its order.
class add_valet_cockpit_t final : public toppable_t {
public:
    explicit add_valet_cockpit_t(valet_entry_t shown) : toppable_t(0, 0), entry(shown) {}

    valet_entry_t entry;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class footer_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    std::u16string text;
};

class actor_condition_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    /// The fourth time instead of the seventh; `latest` the ninth.
    bool late = false;
    bool latest = false;
    std::vector<std::int32_t> conditions;
    std::vector<Interface::aura_t> passives;
};

class change_aura_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    Interface::aura_t aura;
    bool shown = false;
};

class set_pasive_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    std::int32_t passive = 0;
    bool shown = false;
    bool animated = false;
};

class show_levelup_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::uint32_t party = 0;
    gameid::UNIT_ID id = 0;
    math::rect_t area;
    /// What the unit's HUD entry shows after the change.
    std::int32_t data_id = 0;
    double hp = 0;
    double max_hp = 0;
    std::int32_t hp_state = 0;
    /// Levels gained; the pop-up shows above 0.
    std::int32_t gained = 0;
    bool with_sound = false;
};

/// Shows one recorded change of hit points: the gauge and the footer at once, the number popped beside them, and a
/// split part of it 0.4 s later. Answers the point after the pop-up of the main part.
[[nodiscard]] push_point_t present_hp_change(Interface::interface_t& facade, push_point_t point, gameid::UNIT_ID unit,
                                             std::uint32_t party, Interface::cell_point_t pop_at, const hp_ex* record,
                                             std::int32_t kind, double extra);

} // namespace velmora::battle::act
