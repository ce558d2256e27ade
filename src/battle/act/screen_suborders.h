#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>

/// Suborders of an action that play singly and table effects on units, switch the HUD's alert, anacoustic, loss and
/// dark states, and hand the stage's time-stop token to whoever keeps it.
namespace velmora::battle::act {

class singly_so : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t singly = 0;
    gameid::UNIT_ID origin_id = 0;
    math::rect_t origin;
    gameid::UNIT_ID id = 0;
    math::rect_t area;
    double offset = 0;
    /// From the ninth time instead of the second.
    bool late = false;
};

/// A unit's flash; its makers use singly 25.
class flash_unit_so final : public singly_so {};

class effect_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t effect = 0;
    /// The user's type word and race, which the stage reads as an action's source: the race gives the source's
    /// height, the type word's side bytes a thrown weapon's look.
    std::uint32_t user_type = 0;
    std::int32_t user_race = 0;
    /// The direction of the effect.
    std::int32_t value = 0;
    math::rect_t area;
    double offset = 0;
    bool late = false;
};

class show_alert_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool on = false;
};

class show_anacoustic_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool on = false;
};

class show_loss_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool on = false;
};

class show_dark_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    float level = 0;
    std::int32_t mode = 0;
};

/// Whoever keeps the time-stop token while time stands still.
class world_holder_t {
public:
    std::shared_ptr<const void> world;
};

/// Hands the stage's time-stop token to its holder at the fourth time. The holder is held weakly: the command runs
/// frames later, and a holder gone by then takes nothing.
class the_world_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::weak_ptr<world_holder_t> target;
};

} // namespace velmora::battle::act
