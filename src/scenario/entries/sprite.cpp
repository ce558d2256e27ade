/*
 * Lets a device sprite act as a picture of the scene, placed by its pivot: position holds the
 * pivot's place, and only a draw shifts it for the base class.
 */
#include "scenario/entries/sprite.h"

#include <utility>

namespace scenario {

void CSprite::copy(const CSprite& source) {
    source.CopyTo(*this);
    on_advance = nullptr;
    on_end = nullptr;
    on_event = nullptr;
    pivot_ = source.pivot_;
    home = source.home;
}

pose_t CSprite::pose() const {
    return {{position.x, position.y}, pivot_, {scale.x, scale.y}, angle, color};
}

void CSprite::set_pose(const pose_t& pose) {
    position = {pose.position.x, pose.position.y, 0};
    pivot_ = pose.pivot;
    scale = {pose.scale.x, pose.scale.y, scale.z};
    angle = pose.angle;
    color = pose.color;
}

// With pivot 100, scale 0.5 and position 300, it draws at 250 and then restores 300.
void CSprite::draw(bool apply_blend) {
    const math::vec3_t to_pivot{pivot_.x * scale.x, pivot_.y * scale.y, 0};
    const math::vec3_t place = std::exchange(position, position - to_pivot);
    filter = IsTransformed() ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    Draw(apply_blend);
    position = place;
}

} // namespace scenario
