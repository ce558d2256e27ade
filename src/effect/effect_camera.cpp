/*
 * Moves one shared camera along a list of timed keys. StepEffectCamera turns the clock into an
 * eased position from 0 to 1, EvaluateCameraKeys blends the keys around it into the current state,
 * and Apply turns that state into a view. Whoever starts a path fills the keys and sets the
 * duration; a duration of 0 means that no path is running.
 */
#include "effect/effect_camera.h"

#include "device/d3d/app.h"
#include "effect/view.h"
#include "platform/math/matrix.h"

#include <algorithm>
#include <cmath>

camera_state_t CameraKey::Scale(const camera_state_t& s, float factor) {
    camera_state_t out;
    std::transform(s.values.begin(), s.values.end(), out.values.begin(), [&](float v) { return v * factor; });
    return out;
}

camera_state_t CameraKey::Add(const camera_state_t& a, const camera_state_t& b) {
    camera_state_t out;
    std::transform(a.values.begin(), a.values.end(), b.values.begin(), out.values.begin(), std::plus<>());
    return out;
}

camera_state_t CameraKey::Sub(const camera_state_t& a, const camera_state_t& b) {
    camera_state_t out;
    std::transform(a.values.begin(), a.values.end(), b.values.begin(), out.values.begin(), std::minus<>());
    return out;
}

EffectCamera& GetEffectCamera() {
    static EffectCamera camera;
    return camera;
}

// Keys must be in ascending time order, as the search is binary. All 13 values blend linearly,
// angles included, so a yaw from 6.2 to 0.1 turns the long way round.
void EvaluateCameraKeys(const EffectCamera& camera, camera_state_t& state, double t) {
    const auto& keys = camera.keys;
    if (keys.empty()) {
        return;
    }
    if (!(t > keys.front().time)) {
        state = keys.front().state;
        return;
    }
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](double time, const CameraKey& key) { return time < key.time; });
    if (after == keys.end()) {
        state = keys.back().state;
        return;
    }
    // Safe to step back, since t is past the first key. With keys at 0, 0.4 and 1, t = 0.55 lies
    // between the last two and f is 0.15 / 0.6 = 0.25.
    const CameraKey& before = *std::prev(after);
    const double span = after->time - before.time;
    const auto f = static_cast<float>(span > 0 ? (t - before.time) / span : 1.0);
    state = CameraKey::Add(before.state, CameraKey::Scale(CameraKey::Sub(after->state, before.state), f));
}

void StepEffectCamera(double seconds) {
    auto& camera = GetEffectCamera();
    if (camera.duration == 0) {
        return;
    }
    camera.elapsed += seconds;
    double t = camera.elapsed / camera.duration;
    if (camera.easing) {
        t = camera.easing(t);
    }
    // The path ends at its last key, however far the clock or the curve runs.
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    EvaluateCameraKeys(camera, camera.state, t);
    // Tests the eased value, not the clock: EaseOne ends the path on its first step, with the last
    // key already stored in the state.
    if (t >= 1) {
        camera.duration = 0;
    }
}

void EffectCamera::Apply() const {
    if (!on || keys.empty() || !D3D_HasDevice()) {
        return;
    }
    // Starts `distance` behind the origin on z, tilts by pitch, turns by yaw, then moves to the
    // target. With no angles, distance 10 and target (0, 2, 0), the eye is at (0, 2, -10).
    const math::matrix_t m = math::matrix_t::translation({0, 0, -state.distance()}) *
                             math::matrix_t::rotation_x(state.pitch()) * math::matrix_t::rotation_y(state.yaw()) *
                             math::matrix_t::translation(state.target());
    const math::vec3_t eye = transform_coord(math::vec3_t{}, m);
    D3D_SetLookAt(eye, state.target(), state.up());
    // Has to follow D3D_SetLookAt, because it reads the view matrix back from the device.
    CEffectView::Get().UpdateCamera(eye, state.target(), state.up(), D3D_Device().transform(D3DTS_VIEW),
                                    D3D_Device().transform(D3DTS_PROJECTION));
}

// `state` and `easing` keep their last values, so the next path must set its own curve.
void EffectCamera::Reset() {
    keys.clear();
    targets.clear();
    marks.clear();
    stored = 0;
    duration = 0;
    elapsed = 0;
    on = false;
}
