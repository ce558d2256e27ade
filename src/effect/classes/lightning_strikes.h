#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>

class CBillboard;
class CThunderBall;
struct EffectParam;

namespace efEffect {

/// 2x up to half the life, 1 until 85 %, then down to 0 at the end.
[[nodiscard]] float EaseRamp50Hold85(double x);

/// Rains 35 blue-white strikes, one every hundredth of a second, onto the free cells of a 6 x 6 grid of 6-unit cells
/// round a ground point, and ends with the 35th. The cell just past the centre in both directions is never struck.
/// Draws nothing itself (group 16): bolts, rings and thunder balls live on by themselves.
class CThunder : public CEffect {
public:
    static constexpr std::int32_t grid = 6;
    static constexpr float cell_width = 6;
    static constexpr double strike_period = 0.01;
    static constexpr std::int32_t max_draws = 10000;

    /// Callers pass a bolt height of 40 and widths between 0.65 and 1.35.
    CThunder(const math::vec3_t& position, float bolt_width, float ring_size, float bolt_height);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t CellsUsed() const { return cellsUsed_; }
    [[nodiscard]] bool CellTaken(std::int32_t row, std::int32_t column) const { return cellTaken_[row][column] != 0; }

private:
    void strike();

    math::vec3_t position_;
    float boltWidth_;
    float ringSize_;
    std::array<std::array<std::int32_t, grid>, grid> cellTaken_{};
    std::int32_t cellsUsed_ = 1;
    float boltHeight_;
};

/// One strike after a charge: a glow on the ground fades in for the charge time, then three bolts fall from 40 units
/// above with a ring and a crackling thunder ball. Everything is made at once, delayed by the charge; a hidden carrier
/// quad standing 80 units up on the point times the effect and gives its screen rectangle.
class CThunderVolt : public CEffect {
public:
    /// `blue_theme` picks blue-white (else yellow bolts on "thunder_04"); a negative start time delays everything.
    CThunderVolt(const math::vec3_t& position, bool blue_theme, double charge_time, double start_time, float scale);
    ~CThunderVolt() override;

    bool Update(double seconds) override;
    /// The carrier's rectangle widened by half its width on each side, once the charge is over.
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const CBillboard* Carrier() const { return carrier_.get(); }

private:
    std::unique_ptr<CBillboard> carrier_;
    math::vec3_t position_;
    float scale_;
    bool blueTheme_;
    double chargeTime_;
};

/// Three lightning runs along the ground from a point in a heading, 0.02 s of life a unit of length. An unregistered
/// one belongs to its creator, which updates it, asks it for its rectangles and deletes it; its runs and sounds play
/// either way.
class CLightningVolt : public CEffect {
public:
    /// `heading` in radians about the vertical: (sin, 0, cos).
    CLightningVolt(const math::vec3_t& position, float width, bool registered, double start_time, float heading,
                   float length);
    ~CLightningVolt() override;

    bool Update(double seconds) override;
    /// The carrier's rectangle extended by half its height above and below.
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const CBillboard* Carrier() const { return carrier_.get(); }

private:
    std::unique_ptr<CBillboard> carrier_;
    bool registered_;
};

/// Steps a hidden carrier: 0 s while the effect's mask is frozen. Shared by the classes that time themselves by one.
bool StepCarrier(const CEffect& effect, CBillboard& carrier, double seconds, bool wait_while_negative);
/// The carrier's rectangle extended by half its height above and below.
void AppendCarrierRectTall(const CBillboard* carrier, std::vector<math::rectf_t>& rects);

/// A glow and a fan of eight short runs about the record's heading, then a CLightningVolt of the record's scale,
/// start time and heading, as long as its first value.
CLightningVolt* SpawnLightningBurst(const EffectParam& param, bool registered);
/// A "circle_11" ring that grows to S on the square root and fades from 70 % of its life. True when one was made.
bool SpawnThunderRing(const math::vec3_t& position, double lifetime, float size, std::uint32_t colour);
/// "ef153" and a blue thunder ball of 1.5 v + 5.5.
CThunderBall* SpawnThunderOrb(const math::vec3_t& position, float v);

} // namespace efEffect
