/*
 * Lets the scene move a layered-2D model through pose_t by mapping position, scale, angle and
 * colour to the model's own fields. The pivot reads as zero and is ignored when set.
 */
#include "scenario/entries/model.h"

namespace scenario {

bool CL2DModel::copy(const CL2DModel& source) {
    copy_motion(source);
    return Clone(source);
}

pose_t CL2DModel::pose() const {
    return {position, {}, scale, angle, color};
}

void CL2DModel::set_pose(const pose_t& pose) {
    position = pose.position;
    scale = pose.scale;
    angle = pose.angle;
    color = pose.color;
}

} // namespace scenario
