#pragma once

#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;

// Fire that runs along the ground: a ball that flies down a slope and bursts into small balls, and rows of flames
// that rise one after another.

namespace efEffect {

/// 2 sqrt(t) over the first quarter, then 1: a rise that holds.
[[nodiscard]] float EaseRiseQuarter(double t);

/// A fire ball that flies down a slope at an angle and, where it arrives, bursts with a shock ring into eight small
/// balls that fly out in the upright x-y plane for 1.5 s; every ball trails smoke every 0.025 s. It ends when the
/// last small ball has. Made outside the table, in group 5; a stage effect when its update mask has bit 2.
class CFireBurst : public CEffect {
public:
    static constexpr double trail_period = 0.025;
    static constexpr std::int32_t child_count = 8;

    CFireBurst(const math::vec3_t& position, std::uint32_t colour, float angle, float size);
    ~CFireBurst() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    /// The main ball's path: the distance it flies and in how long.
    void Launch(float distance, double flight_time);
    [[nodiscard]] bool Burst() const { return carrier_ == nullptr; }
    [[nodiscard]] std::size_t Children() const { return children_.size(); }
    [[nodiscard]] const CBillboard* Carrier() const { return carrier_.get(); }

private:
    void burst();
    void trail(std::int32_t marks);

    math::vec3_t position_;
    float size_;
    std::uint32_t color_;
    float angle_;
    std::unique_ptr<CBillboard> carrier_;
    std::vector<std::unique_ptr<CBillboard>> children_;
};

/// A fire burst from the record: from its position (z one nearer) down the angle -pi times the first value (mirrored
/// for a negative heading), at its scale, a stage effect when the second value is not 0; `elapsed` is the record's
/// start time. A level angle flies 20 units instead of endlessly. Made outside the table.
std::unique_ptr<CFireBurst> SpawnFireBurst(const EffectParam& param, std::uint32_t colour);

/// The path of a fire bolt: an undrawn carrier that runs `distance` along the angle in the x-y plane in the flight
/// time, which it returns (outside the table), and the visible "smoke" ball with after-images that runs beside it.
std::unique_ptr<CBillboard> SpawnFireBolt(const math::vec3_t& start, std::uint32_t colour, float angle, float distance,
                                          float size, double flight_time);

/// A row of flames along x, 1.5 times the scale apart, one every 0.1 s, as many as the first value (towards -x for a
/// negative one, the heading's sign turning the row), each a column of rising puffs with wind discs and a growing
/// rectangle that it reports; large flames stand higher, each under an upper. It ends 0.8 s after its last flame,
/// and at once when it has none. Made outside the table, in group 5; `elapsed` is the record's start time.
class CGroundFlame : public CEffect {
public:
    static constexpr double flame_lifetime = 0.8;
    static constexpr double interval = 0.1;

    CGroundFlame(const EffectParam& param, std::uint32_t colour, bool large);
    ~CGroundFlame() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] std::int32_t Count() const { return count_; }
    [[nodiscard]] std::int32_t Started() const { return counter_; }
    /// Where flame i stands.
    [[nodiscard]] math::vec3_t FlameAt(std::int32_t i) const;

private:
    void start_flame(double e);

    math::vec3_t position_;
    float step_;
    float scale_;
    std::uint32_t color_;
    std::int32_t counter_ = 0;
    std::int32_t count_;
    bool large_;
    std::vector<std::unique_ptr<CBillboard>> rects_;
};

/// One flame: a puff rising every 0.03 s for `duration`. Group 16.
class CFlame : public CEffect {
public:
    static constexpr double puff_period = 0.03;

    CFlame(const math::vec3_t& position, std::uint32_t colour, double duration, float puff_size, float rise);
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Puffs() const { return puffs_; }

private:
    math::vec3_t position_;
    std::uint32_t color_;
    double duration_;
    float puffSize_;
    float rise_;
    std::int32_t puffs_ = 0;
};

} // namespace efEffect
