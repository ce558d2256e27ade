#pragma once

#include "l2d/model.h"
#include "scenario/entries/picture.h"

namespace scenario {

/// A layered-2D model as a picture of the scene. It has no pivot.
class CL2DModel final : public L2DModel, public scene_picture_t {
public:
    bool copy(const CL2DModel& source);

    [[nodiscard]] pose_t pose() const override;
    void set_pose(const pose_t& pose) override;
    void draw(bool apply_blend) override { Draw(apply_blend); }
};

} // namespace scenario
