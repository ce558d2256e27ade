#pragma once

#include "core/node/advancer.h"
#include "interface/actor/bases.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

/// Auras: effects that last around a unit, most of them a burst of particles every so often, one of them an effect
/// that keeps running. An actor has a slot for each aura id from 1 to 21 (0 is none).
namespace velmora::Interface {

/// Which of the effect classes' spawners a pulse aura calls.
enum class aura_spawner_t : std::uint8_t { smoke, watery, smoke2, red, evasion, pulse, element };

/// One burst of a pulse aura, as the effect classes spawn it.
struct aura_burst_t {
    aura_spawner_t spawner = aura_spawner_t::smoke;
    math::vec3_t position;
    /// The aura's size times its parameter a.
    float size = 0;
    /// Its parameter b, times 0.7 for the two smokes and 1.2 for the others.
    float strength = 0;
    /// The colour variant of a pulse, or the element of an element aura.
    std::int32_t variant = 0;
    /// The effect engine's spawn flag during the burst: set for the auras of units that are not listed.
    bool spawn_flag = false;
};

/// An effect started by number, as the stage holds it. The effect may end by itself; the handle then says so, and the
/// stage never touches what is gone.
class running_effect_i {
public:
    virtual ~running_effect_i() = default;
    [[nodiscard]] virtual bool ended() const = 0;
    /// Ends the effect now; nothing once it has ended.
    virtual void end() = 0;
    /// Follows the unit: shown at its opacity (0 to 1), and while that is above 0 moved to its point and size.
    virtual void place(math::vec3_t position, float size, double opacity) = 0;
};

/// What the auras ask of the effects. The effect factory connects them; until then auras emit nothing.
struct aura_effects_t {
    std::function<void(const aura_burst_t&)> burst;
    /// Starts an effect by number at a point and size; nothing for a number that gives no effect to hold. With
    /// `stage` clear the effect goes on while the stage stands still.
    std::function<std::unique_ptr<running_effect_i>(std::int32_t number, math::vec3_t position, float size, bool stage)>
        start;
};

[[nodiscard]] aura_effects_t& aura_effects();

/// Moves the point toward the eye by `distance`, but not nearer than 5 units (nor farther than it was), and scales the
/// size by the same ratio, so that it keeps its size on screen. False, changing nothing, for a distance of 0, a point
/// at the eye or a result at the eye.
bool pull_toward_camera(math::vec3_t& point, float& size, float distance, math::vec3_t eye);

/// Size base and height offset of an aura around the actor, from a singly record's number.
[[nodiscard]] std::pair<float, float> aura_sizing(const actor_t* actor, std::int32_t record);
/// 5 x the record width x the body's x scale x the scale ratio; 5 for a NaN width or without an actor.
[[nodiscard]] float actor_width(const actor_t* actor);

/// Where an aura emits from this frame.
struct aura_point_t {
    enum class state_t : std::uint8_t { gone, faint, emit } state = state_t::gone;
    math::vec3_t position;
    float size = 0;
};
[[nodiscard]] aura_point_t aura_source(const actor_aura_t& aura);

/// An aura that asks a spawner for a burst every period.
class pulse_aura_t final : public actor_aura_t, public aura_i, public advancer::node_t {
public:
    struct kind_t {
        aura_spawner_t spawner;
        std::int32_t record;
        double period;
        std::int32_t variant;
    };

    pulse_aura_t(const std::shared_ptr<actor_t>& actor, const kind_t& kind, params_t params);

    void advance(const inputter::state_t& state) override;
    void tick(double seconds) override;

    [[nodiscard]] const kind_t& kind() const { return kind_; }
    [[nodiscard]] double countdown() const { return countdown_; }

private:
    void emit(const aura_point_t& point) const;

    kind_t kind_;
    double countdown_ = 0;
};

/// An aura that keeps one effect running around the unit, started by the number of its singly record. Once that effect
/// has ended by itself the aura does nothing more, until the actor's body changes and the effect starts there. It holds
/// the effect only through a handle that knows when it has ended.
class resident_aura_t final : public actor_aura_t, public aura_i, public advancer::node_t {
public:
    static constexpr double period = 0.1;

    resident_aura_t(const std::shared_ptr<actor_t>& actor, std::int32_t record, params_t params);
    /// The effect ends with the aura.
    ~resident_aura_t() override;

    void advance(const inputter::state_t& state) override;
    void tick(double seconds) override;
    /// Points the aura at the actor's new body: its effect ends and starts again there.
    void rebind(const std::shared_ptr<actor_t>& actor);

    [[nodiscard]] bool running() const { return effect_ && !effect_->ended(); }
    [[nodiscard]] double countdown() const { return countdown_; }

private:
    /// Keeps the running effect on the actor; an actor that has gone ends it.
    void follow_actor();

    std::int32_t effect_number_ = 0;
    std::unique_ptr<running_effect_i> effect_;
    double countdown_ = 0;
};

/// Makes the aura of an id, or nothing for an id without one.
[[nodiscard]] std::shared_ptr<actor_aura_t> make_aura(const std::shared_ptr<actor_t>& actor, std::int32_t id,
                                                      actor_aura_t::params_t params);

/// Every listed aura, so that the stage can run them ahead when it fast-forwards.
[[nodiscard]] std::vector<std::weak_ptr<aura_i>>& aura_list();
/// Ticks every live listed aura by the seconds.
void prewarm_auras(double seconds);

} // namespace velmora::Interface
