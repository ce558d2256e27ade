#pragma once

#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;

// Ice needles raised out of the ground group after group, and the pillar of ice stacked from them.

namespace efEffect {

/// A row of needle groups 0.18 s apart along x by the tilt, growing from about half the size to the whole: each
/// group five "ice_00" crystals shooting up at different slants, that shatter when their 0.8 s are over, two glows,
/// wind discs and an undrawn rectangle that it reports. The first group rises on the first update. Group 5; it ends
/// 0.8 s after its last group, sounding "ef095" from the first crystals' end.
class CIceNeedle : public CEffect {
public:
    static constexpr double lifetime = 0.8;
    static constexpr double interval = 0.18;
    /// The most groups one row raises.
    static constexpr std::int32_t max_groups = 256;

    /// A count below 1 is 1. With `enter`, the row enters the table at once (mode 5); else its creator enters it.
    CIceNeedle(const math::vec3_t& position, std::int32_t count, bool enter, double start_time, float tilt, float size);
    ~CIceNeedle() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] std::int32_t Count() const { return count_; }
    [[nodiscard]] std::int32_t Started() const { return counter_; }
    [[nodiscard]] float Tilt() const { return tilt_; }
    /// The size of group i, and where it stands.
    [[nodiscard]] float GroupSize(std::int32_t i) const;
    [[nodiscard]] math::vec3_t GroupAt(std::int32_t i) const;

private:
    void start_group(double e);

    EffectCaches textures_;
    math::vec3_t position_;
    float tilt_;
    math::vec3_t axis_;
    float size_;
    std::int32_t counter_ = 0;
    std::int32_t count_;
    std::vector<std::unique_ptr<CBillboard>> rects_;
};

/// A row of needles from the record: as many groups as the first value (towards -x for a negative one), along the
/// heading, at its scale, from its start time. Made outside the table.
std::unique_ptr<CIceNeedle> SpawnIceNeedle(const EffectParam& param);

/// The rectangle of a pillar of ice for 1.2 s, for whoever reads effects' rectangles. Group 5.
class CIceSpecial : public CEffect {
public:
    static constexpr double lifetime = 1.2;

    CIceSpecial(const math::vec3_t& position, float height, float size, double start_time);
    ~CIceSpecial() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

private:
    math::vec3_t position_;
    float height_;
    float size_;
    std::vector<std::unique_ptr<CBillboard>> rects_;
};

/// A pillar of ice: six levels of three needles each, the top level first and every lower one 0.04 s later, and the
/// pillar's rectangle, which is handed back (made outside the table).
std::unique_ptr<CIceSpecial> SpawnIceSpecial(const EffectParam& param);

} // namespace efEffect
