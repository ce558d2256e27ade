#pragma once

#include "effect/effect.h"
#include "platform/math/matrix.h"

#include <cstdint>
#include <memory>

class CBillboard;
class D3DObject;

namespace efEffect {

/// A thrown or shot object carried from a start through a middle point to an end in a flight time, turned along its
/// path and spun about its length. Kinds: 0 an arrow, 1 a glowing arrow with a trail of sparks, 2 an arrow that
/// blasts at the end, 3 a kunai, 4 a tumbling shuriken, 5 a rock (X models); 6 to 9 flat items cut from the "throw"
/// sheet, 7 exploding at the end. Kinds 2 and 7 end on arrival, the others rest 0.2 s at the end point. Registered at
/// once, in group 5 for kind 1 and group 0 otherwise; it draws its model and its sprite itself.
class CProjectile : public CEffect {
public:
    static constexpr double trail_period = 0.02;
    static constexpr double rest_time = 0.2;

    CProjectile(std::int32_t kind, const math::vec3_t& start, const math::vec3_t& middle, const math::vec3_t& end,
                float size, double flight_time);
    ~CProjectile() override;

    bool Update(double seconds) override;
    bool Draw() override;

    /// The path point at a fraction of the flight: two quadratic arcs joined smoothly at the middle point.
    [[nodiscard]] math::vec3_t PathPoint(double p) const;
    /// The unit flight direction there; zero where the path does not move.
    [[nodiscard]] math::vec3_t PathDirection(double p) const;

    [[nodiscard]] const math::matrix_t& world() const { return world_; }
    [[nodiscard]] std::int32_t kind() const { return kind_; }
    [[nodiscard]] bool has_model() const { return model_ != nullptr; }
    [[nodiscard]] const CBillboard* sprite() const { return sprite_.get(); }
    /// The half turns about the shaft over the whole flight.
    [[nodiscard]] float half_turns() const;

private:
    void arrive();
    void place(double p);
    void trail() const;

    std::int32_t kind_;
    double flightTime_;
    math::vec3_t start_;
    math::vec3_t middle_;
    math::vec3_t end_;
    float size_;
    std::shared_ptr<D3DObject> model_;
    float shaftOffset_ = 0;
    math::matrix_t world_;
    std::unique_ptr<CBillboard> sprite_;
};

/// A glowing arrow flying straight from `start` to `end`.
CProjectile* SpawnGlowArrow(const math::vec3_t& start, const math::vec3_t& end, float size, double flight_time);

} // namespace efEffect
