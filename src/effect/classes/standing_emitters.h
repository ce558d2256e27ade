#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

namespace efEffect {

/// A column of grey smoke that stands at one spot. It is made outside the effect table; its holder registers it and
/// steers it through SetPosition, SetParam (the size), SetColor and Show (the level, 0 to 255: 0 stops new smoke).
/// Without a run time it lasts until its holder removes it; with one it ends by itself once that has passed.
class CSmokeTest : public CEffect {
public:
    static constexpr std::uint32_t default_colour = 0x80808080;
    /// A puff every this many seconds, divided by the rate.
    static constexpr double period = 0.06;

    CSmokeTest(const math::vec3_t& position, float size);

    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float size) override;
    void SetColor(std::uint32_t colour) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    /// Seconds after which Update ends the smoke; 0 never.
    double run_time = 0;

    [[nodiscard]] const math::vec3_t& position() const { return pos_; }
    [[nodiscard]] float size() const { return size_; }
    [[nodiscard]] std::uint32_t colour() const { return color_; }
    [[nodiscard]] std::int32_t level() const { return level_; }

private:
    void emit();

    EffectCaches textures_;
    math::vec3_t pos_;
    float size_;
    std::uint32_t color_ = default_colour;
    std::int32_t level_ = 255;
    double rate_ = 1.0;
};

/// A smoke column at `position`, outside the effect table.
[[nodiscard]] std::unique_ptr<CSmokeTest> SpawnSmokeTest(const math::vec3_t& position, float size);

} // namespace efEffect
