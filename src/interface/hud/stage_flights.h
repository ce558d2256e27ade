#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "effect/engine/factory.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::puppet {
class layer_t;
class puppet_t;
} // namespace velmora::puppet

namespace velmora::Interface {

/// The parabola through (0, a), (0.5, b) and (1, c).
struct arc_curve_t {
    float a = 0;
    float b = 0;
    float c = 0;
    [[nodiscard]] float at(float t) const;
};

/// A flight time from a stage effect's first value, raised to the smallest positive normal float.
[[nodiscard]] double flight_time_of(float value);

/// An item figure that flies in an arc from the record's position to its target in the first value's seconds,
/// swelling to 1.25 times its size half way, then removes itself. Time stands still while the battle does not
/// advance.
class fly_appearance_t final : public advancer::node_t,
                               public suicider::node_t,
                               public pre_shared::enable_pre_shared_from_this<fly_appearance_t> {
public:
    fly_appearance_t(puppet::layer_t& layer, const EffectParam& param, std::string_view animation);
    ~fly_appearance_t() override;

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const std::shared_ptr<puppet::puppet_t>& figure() const { return figure_; }
    [[nodiscard]] double duration() const { return duration_; }
    /// Where the figure is and how large at a share t of the flight.
    [[nodiscard]] math::vec3_t position_at(float t) const;
    [[nodiscard]] float scale_at(float t) const { return scale_.at(t); }

private:
    void place(float t);

    math::vec3_t start_;
    math::vec3_t end_;
    double duration_;
    arc_curve_t height_;
    arc_curve_t scale_;
    float size_;
    double elapsed_ = 0;
    std::shared_ptr<puppet::puppet_t> figure_;
};

/// A thrown weapon that flies straight to the record's target and comes back along an arc in 1.5 times as long.
class fly_temari_t final : public advancer::node_t,
                           public suicider::node_t,
                           public pre_shared::enable_pre_shared_from_this<fly_temari_t> {
public:
    static constexpr double back_factor = 1.5;

    /// `size_factor` multiplies the record's scale (see `thrown_weapon_size_factor`).
    fly_temari_t(puppet::layer_t& layer, const EffectParam& param, float size_factor);
    ~fly_temari_t() override;

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] bool outward() const { return outward_; }
    [[nodiscard]] double elapsed() const { return elapsed_; }
    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] math::vec3_t position_now() const;
    [[nodiscard]] const std::shared_ptr<puppet::puppet_t>& figure() const { return figure_; }

private:
    math::vec3_t start_;
    math::vec3_t end_;
    double duration_;
    arc_curve_t height_;
    double elapsed_ = 0;
    bool outward_ = true;
    std::shared_ptr<puppet::puppet_t> figure_;
};

/// The size factor of a thrown weapon by the thrower's two flag bytes: btConfig 117 when the first has bit 4 or 8,
/// else btConfig 118 when the second has, else 1; a missing cell leaves 1.
[[nodiscard]] float thrown_weapon_size_factor(std::uint32_t source_flags,
                                              const std::function<std::optional<float>(std::int32_t)>& config);

/// Starts them on the battle core of the layer.
void play_item_flight(puppet::layer_t& layer, const EffectParam& param);
void play_thrown_weapon(puppet::layer_t& layer, const EffectParam& param, float size_factor);

} // namespace velmora::Interface
