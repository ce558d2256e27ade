#pragma once

#include "effect/easing.h"
#include "platform/math/vector.h"

#include <array>
#include <vector>

/// What the effect camera looks like at one moment: target (3), a second point (3), up (3), yaw, pitch, a spare
/// angle, distance.
struct camera_state_t {
    std::array<float, 13> values{};

    [[nodiscard]] math::vec3_t target() const { return {values[0], values[1], values[2]}; }
    [[nodiscard]] math::vec3_t second() const { return {values[3], values[4], values[5]}; }
    [[nodiscard]] math::vec3_t up() const { return {values[6], values[7], values[8]}; }
    [[nodiscard]] float yaw() const { return values[9]; }
    [[nodiscard]] float pitch() const { return values[10]; }
    [[nodiscard]] float spare() const { return values[11]; }
    [[nodiscard]] float distance() const { return values[12]; }
    void set_target(math::vec3_t v) { values[0] = v.x, values[1] = v.y, values[2] = v.z; }
    void set_up(math::vec3_t v) { values[6] = v.x, values[7] = v.y, values[8] = v.z; }
    void set_angles(float yaw, float pitch, float distance) {
        values[9] = yaw, values[10] = pitch, values[12] = distance;
    }
};

/// A state at a time of the path, 0 to 1.
struct CameraKey {
    double time = 0;
    camera_state_t state;

    [[nodiscard]] static camera_state_t Scale(const camera_state_t& s, float factor);
    [[nodiscard]] static camera_state_t Add(const camera_state_t& a, const camera_state_t& b);
    [[nodiscard]] static camera_state_t Sub(const camera_state_t& a, const camera_state_t& b);
};

/// The camera rig that large attack effects move along keyed paths. CEffect::UpdateAll steps it and, while it is
/// switched on, sets the view camera from it.
struct EffectCamera {
    /// Sets the view camera from the current state, when switched on and keyed.
    void Apply() const;
    /// Empties the lists, stops the path and switches the camera off.
    void Reset();

    std::vector<CameraKey> keys;
    /// Kept for the effects that drive the camera.
    std::vector<CameraKey> targets;
    std::vector<CameraKey> marks;
    double stored = 0;
    camera_state_t state;
    double duration = 0;
    double elapsed = 0;
    ease_fn easing = nullptr;
    bool on = false;
};

[[nodiscard]] EffectCamera& GetEffectCamera();
/// The state on the key list at t: between the two keys around t, linearly; the first key before it and the last
/// after it. Nothing changes without keys.
void EvaluateCameraKeys(const EffectCamera& camera, camera_state_t& state, double t);
/// Advances the path; it stops (and stays) at its end.
void StepEffectCamera(double seconds);
