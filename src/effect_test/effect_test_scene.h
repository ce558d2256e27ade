#pragma once

#include "effect_test/scene_object.h"
#include "field/collision/collision.h"
#include "platform/math/geometry.h"
#include "process/process.h"

#include <memory>
#include <string_view>

namespace brannet {

class CCameraObj;
class CFieldObj;

/// A field, one character and a camera, on which scripts try effects. The player walks the character, turns the
/// camera, plays the character's motions and ends the scene, which hands the turn back to "Script".
class CEffTest {
public:
    CEffTest() = default;
    /// Empties the object list and deletes every effect.
    ~CEffTest();
    CEffTest(const CEffTest&) = delete;
    CEffTest& operator=(const CEffTest&) = delete;

    /// False, with a log line, unless both the field and the character loaded.
    bool LoadScene(std::u16string_view field, std::u16string_view character);
    /// Places a further mesh in the field; false without a field.
    bool AddFieldObject(std::u16string_view name, math::vec3_t position, math::vec3_t scale, math::vec3_t rotation);
    void Update(double seconds);
    void Draw();

    [[nodiscard]] std::shared_ptr<CObject> character() const { return character_.lock(); }
    [[nodiscard]] double motion_lock() const { return motion_lock_; }

private:
    void HandleControls(double step);
    /// Drags and the wheel on the field camera; true when it changed.
    bool MouseCameraControl(double step);
    [[nodiscard]] bool on_top() const;

    math::point_t press_point_{-1, -1};
    bool right_held_ = false;
    bool idle_ = false;
    bool drag_active_ = false;
    math::point_t drag_last_;
    float zoom_pending_ = 0;
    bool interactive_ = true;
    bool wait_release_ = false;
    std::shared_ptr<CCollision> collision_;
    SCollisionBody body_{.radius = 2.0f, .height = 4.0f};
    bool body_stale_ = false;
    std::weak_ptr<CFieldObj> field_;
    std::weak_ptr<CObject> character_;
    std::weak_ptr<CCameraObj> camera_;
    double motion_lock_ = 0;
};

/// Ctrl or pad button 2: the scene runs four times as fast.
[[nodiscard]] bool fast_forward_held();

/// The process "EffTest" that runs a CEffTest.
class CEffTestProc final : public CProcess {
public:
    static constexpr std::string_view process_name = "EffTest";

    CEffTestProc();
    bool update(double seconds) override;
    /// Over what lies below it, when it is on top.
    void draw() override;
    bool message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;
    [[nodiscard]] const std::shared_ptr<CEffTest>& game() const { return game_; }

private:
    void on_release() override { game_.reset(); }
    void draw_backdrop();

    std::shared_ptr<CEffTest> game_;
};

} // namespace brannet
