#pragma once

#include "effect_test/scene_object.h"
#include "field/directives/field_extend.h"

namespace brannet {

/// An orbit camera: a target, an azimuth, an elevation and a distance with four lags, traded with a field camera.
/// The target is the pivot, the angles are rotation x (elevation) and y (azimuth), the distance is scale z, and the
/// lags (position, azimuth, elevation, distance) are the colour.
class CCameraObj final : public CObject {
public:
    explicit CCameraObj(SFieldExtend& field) : CObject(camera_kind), field_(field) {}

    void SetPosition(math::vec3_t eye) override { SetEye(eye); }
    [[nodiscard]] math::vec3_t GetPosition() const override { return GetEye(); }
    /// Brings the field camera towards this one, by the lags.
    void Update(double seconds) override;
    void StoreView() override;
    void RestoreView() override;

    void SetFollowId(std::int32_t id) { SetParam(0, id); }
    [[nodiscard]] std::int32_t GetFollowId() const { return GetParam(0); }
    /// Keeps the target and aims from this point; it must differ from the target.
    void SetEye(math::vec3_t eye);
    [[nodiscard]] math::vec3_t GetEye() const;
    void SetTarget(math::vec3_t target) { SetPivot(target); }
    [[nodiscard]] math::vec3_t GetTarget() const { return GetPivot(); }
    void SetDistance(float distance) { SetScale({scale_.x, scale_.y, distance}); }
    [[nodiscard]] float GetDistance() const { return scale_.z; }
    void SetLags(math::vec4_t lags) { SetColor(lags); }
    [[nodiscard]] math::vec4_t GetLags() const { return GetColor(); }
    void SetTargetOffset(math::vec3_t offset) { target_offset_ = offset; }
    [[nodiscard]] math::vec3_t GetTargetOffset() const { return target_offset_; }
    /// Takes the field camera and its lags.
    void ResetFromField();

private:
    SFieldExtend& field_;
    field_camera_t stored_camera_;
    field_camera_t stored_lags_;
    math::vec3_t target_offset_;
};

/// Makes a camera on the field settings and lists it.
std::shared_ptr<CCameraObj> CreateCameraObject(SFieldExtend& field);

} // namespace brannet
