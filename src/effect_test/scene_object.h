#pragma once

#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFieldMap;

namespace brannet {

/// What kind of scene object a description is for.
enum object_kind_t : std::int32_t { plain_kind = 0, sprite_kind = 2, model_kind = 3, field_kind = 5, camera_kind = 6 };

/// How an object is sized and placed when it draws.
struct SObjectInfo {
    std::int32_t kind = plain_kind;
    /// How a sheet's patterns follow the facing.
    std::int32_t dir_mode = 0;
    float scale_factor = 1;
    float body_radius = 0;
    /// Raises the drawn position.
    float lift = 0;
    float body_height = 0;
};

[[nodiscard]] SObjectInfo InitObjectInfo(std::int32_t kind);

/// A thing placed in the effect test scene. The object list owns every live one.
class CObject {
public:
    enum flag_t : std::uint32_t { updates = 1, drawn = 2 };

    explicit CObject(std::int32_t kind = plain_kind) { SetObjectInfo(InitObjectInfo(kind)); }
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    void SetObjectInfo(const SObjectInfo& info) { info_ = info; }
    [[nodiscard]] SObjectInfo& info() { return info_; }
    [[nodiscard]] std::int32_t kind() const { return info_.kind; }

    virtual void Release() {}
    virtual bool Load(std::u16string_view path);
    /// (radius, height, 0), scaled, with the lift.
    [[nodiscard]] math::vec3_t GetBodySize() const;

    virtual void SetPosition(math::vec3_t v) { position_ = v; }
    void SetOffset(math::vec3_t v) { offset_ = v; }
    virtual void SetScale(math::vec3_t v) { scale_ = v; }
    void SetRotationXYZ(float x, float y, float z) { rotation_ = {x, y, z}; }
    void SetPivot(math::vec3_t v) { pivot_ = v; }
    /// The first angle turns about y.
    void SetRotation(float yaw, float pitch, float roll) { rotation_ = {pitch, yaw, roll}; }
    void SetColor(math::vec4_t c) { color_ = c; }

    [[nodiscard]] virtual math::vec3_t GetPosition() const { return position_; }
    [[nodiscard]] math::vec3_t GetOffset() const { return offset_; }
    [[nodiscard]] math::vec3_t GetScale() const { return scale_; }
    [[nodiscard]] math::vec3_t GetPivot() const { return pivot_; }
    [[nodiscard]] math::vec3_t GetRotation() const { return rotation_; }
    [[nodiscard]] math::vec4_t GetColor() const { return color_; }

    void SetYaw(float angle) { SetRotation(angle, rotation_.x, rotation_.z); }
    /// One of eight directions, counted modulo 8 from +z towards +x.
    void SetDirection8(int n);
    [[nodiscard]] float GetYaw() const { return rotation_.y; }
    [[nodiscard]] int GetDirection8() const;

    /// Makes the next update start the asked motion afresh.
    virtual void StopMotion() {}
    /// Starts `start` seconds into the motion.
    virtual void PlayMotion(std::string_view /*name*/, bool /*loop*/, double /*start*/) {}
    /// Seconds; the current motion for an empty name.
    [[nodiscard]] virtual double GetMotionLength(std::string_view /*name*/) const { return 0; }
    [[nodiscard]] virtual bool HasMotion(std::string_view /*name*/) const { return false; }
    void SetSpeed(double speed) { speed_ = speed; }
    [[nodiscard]] double GetSpeed() const { return speed_; }

    virtual void Update(double /*seconds*/) {}
    virtual void DrawPass(int /*subpass*/, int /*group*/) {}
    virtual void DrawShadow() {}
    virtual void StoreView() {}
    virtual void RestoreView() {}

    std::int32_t id = 0;
    std::uint32_t flags = updates | drawn;
    /// A slot past the end reads as 0.
    [[nodiscard]] std::int32_t GetParam(std::size_t index) const { return index < params_.size() ? params_[index] : 0; }
    void SetParam(std::size_t index, std::int32_t value);

protected:
    SObjectInfo info_;
    std::vector<std::int32_t> params_;
    math::vec3_t position_;
    math::vec3_t offset_;
    math::vec3_t scale_{1, 1, 1};
    math::vec3_t pivot_;
    math::vec3_t rotation_;
    math::vec4_t color_{1, 1, 1, 1};
    double speed_ = 1;
};

/// A character drawn from an X-file model, which a field map holds.
class CModelObj final : public CObject {
public:
    CModelObj() : CObject(model_kind) {}
    ~CModelObj() override;

    void Release() override;
    bool Load(std::u16string_view path) override;
    void StopMotion() override { animation_.clear(); }
    void PlayMotion(std::string_view name, bool loop, double start) override;
    [[nodiscard]] double GetMotionLength(std::string_view name) const override;
    [[nodiscard]] bool HasMotion(std::string_view name) const override;
    void Update(double seconds) override;

    [[nodiscard]] const std::string& animation() const { return animation_; }
    [[nodiscard]] CFieldMap* map() const { return map_.get(); }

private:
    /// Writes the colour into every vertex when it changes. Untouched meshes keep their own colours.
    void apply_color();

    std::shared_ptr<CFieldMap> map_;
    std::uint32_t applied_color_ = 0xffffffff;
    std::string animation_;
    std::string motion_;
};

/// The live objects in the order they were made; the only strong references to them.
[[nodiscard]] std::vector<std::shared_ptr<CObject>>& object_list();
/// Builds a model object (kind 3) and lists it once it has loaded; other kinds and failures give null.
[[nodiscard]] std::shared_ptr<CObject> CreateObject(std::int32_t kind, std::u16string_view path);
[[nodiscard]] std::shared_ptr<CObject> FindObjectById(std::int32_t id);
[[nodiscard]] std::shared_ptr<CObject> FindObjectEntry(const CObject* object);

/// 0 faces +z, counting eighths of a turn towards +x.
[[nodiscard]] int DirectionIndex8(float angle);
/// In [0, period).
[[nodiscard]] float WrapAngle(float x, float period);
/// Colour channels in 0..1 as A R G B bytes.
[[nodiscard]] std::uint32_t PackColor(math::vec4_t color);

} // namespace brannet
