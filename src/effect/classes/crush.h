#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class D3DObject;

namespace efEffect {

/// A rock ("crush_break") that rises out of the ground in 0.15 s amid dust bands, stands, breaks apart with its own
/// animation at 0.95 s and fades out from 1.95 s to 2.45 s, when it lets go of its model and ends. It draws the model
/// itself in group 0; the landing and break debris come with the draws. Without a model it ends on its first update.
class CCrush : public CEffect {
public:
    static constexpr double land_time = 0.15;
    /// From landing to the break, and from the break to the fade.
    static constexpr double stand_time = 0.8;
    static constexpr double fade_from = land_time + 1.0 + stand_time;
    static constexpr double end_time = land_time + 1.5 + stand_time;

    /// `size`: x scales the dust and debris, y is the rock's height.
    CCrush(const math::vec3_t& position, const math::vec3_t& size);
    ~CCrush() override;

    /// Loads the breaking rock and its animation; false when it is not to be had.
    bool LoadModel();

    bool Update(double seconds) override;
    bool Draw() override;

    [[nodiscard]] bool HasModel() const { return model_ != nullptr; }
    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] const math::vec3_t& Size() const { return modelSize_; }
    [[nodiscard]] bool Landed() const { return landed_; }
    [[nodiscard]] bool Broken() const { return broken_; }
    /// Where the model stands now: the rock rises from twice its height below its rest.
    [[nodiscard]] math::vec3_t ModelPosition() const;
    /// 255 until the fade, then down to 0 at the end.
    [[nodiscard]] std::int32_t ModelAlpha() const;

    bool playSound = true;

private:
    void landing_debris();
    void break_apart();
    void debris(std::int32_t count, bool ring_offset, float rise);

    EffectCaches textures_;
    double animClock_ = 0;
    math::vec3_t pos_;
    math::vec3_t modelSize_;
    float yaw_;
    float riseDepth_;
    bool landed_ = false;
    bool broken_ = false;
    std::shared_ptr<D3DObject> model_;
};

/// A CCrush with its model and the rumble of its rise. The table owns it.
CCrush* SpawnCrush(const math::vec3_t& position, const math::vec3_t& size);

/// A critical hit: a burst of light rays, then two slash flashes at 0.01 s and 0.15 s, each a slash streak and a ring
/// in a plane turned towards the camera, with flares and sparks. Group 16; it ends with its second slash.
class CCriticalHit : public CEffect {
public:
    static constexpr double first_slash = 0.01;
    static constexpr double second_slash = static_cast<double>(0.15f);

    CCriticalHit(const math::vec3_t& position, std::uint32_t slash_colour, std::uint32_t flash_colour, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Slashes() const { return slashes_; }

private:
    void slash(std::int32_t k);
    void flash();

    EffectCaches textures_;
    math::vec3_t pos_;
    float scale_;
    std::uint32_t slashColor_;
    std::uint32_t flashColor_;
    std::int32_t slashes_ = 0;
};

/// 24 "ball_03" sparks flying out from the point on a square-root curve, up to 1.8 times `size` away.
void SpawnCriticalSparks(const math::vec3_t& position, std::uint32_t colour, float size);

} // namespace efEffect
