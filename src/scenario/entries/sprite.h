#pragma once

#include "device/sprite/sprite.h"
#include "scenario/entries/picture.h"

namespace scenario {

/// A sprite as a picture of the scene.
class CSprite final : public ISprite, public scene_picture_t {
public:
    /// Becomes the same as the source, but for the callbacks, which belong to the source's link.
    void copy(const CSprite& source);

    [[nodiscard]] pose_t pose() const override;
    void set_pose(const pose_t& pose) override;
    void draw(bool apply_blend) override;

private:
    math::vec2_t pivot_;
};

} // namespace scenario
