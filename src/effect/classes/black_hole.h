#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CBillboard;

namespace efEffect {

/// A crackling ball of lightning inside two swelling rings, for `duration` seconds from its first running moment.
/// A hidden rectangle billboard is its clock and its screen rectangle. A duration that is not a number of seconds
/// (NaN, infinite or negative) ends it at once.
class CBlackHole : public CEffect {
public:
    CBlackHole(const math::vec3_t& position, double start_time, float size, double duration);
    ~CBlackHole() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] bool sparked() const { return sparked_; }

private:
    std::unique_ptr<CBillboard> rect_;
    double duration_;
    math::vec3_t position_;
    float size_;
    bool sparked_ = false;
};

/// A sphere of 180 sparks that lights up from its bottom to its top, three flickering rings and four sounds.
void SpawnSparkSphere(const math::vec3_t& centre, std::int32_t colour_index, float scale);
/// A ring of sixty sparks facing the camera and three flickering rings.
void SpawnSparkHalo(const math::vec3_t& centre, std::int32_t colour_index, float scale);

/// The colours of the two shells by index.
[[nodiscard]] std::uint32_t SparkSphereColour(std::int32_t index);
[[nodiscard]] std::uint32_t SparkHaloColour(std::int32_t index);

} // namespace efEffect
