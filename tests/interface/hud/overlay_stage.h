#pragma once

#include "core/world/has_3d.h"
#include "interface/support/hud_fixture.h"

#include <optional>

namespace test {

/// A HUD over a stage with a 3D scene record and a camera that looks straight at the floor: world x goes right and
/// world z goes up the screen, 0.01 of clip space a unit, and the origin lands in the middle of the back buffer.
class overlay_stage_t : public hud_fixture_t {
protected:
    explicit overlay_stage_t(math::extent_t screen = {1280, 720}) : hud_fixture_t(screen), screen_(screen) {}

    /// One advance of the node by the time, with the scene running.
    template <class Node>
    static void step(Node& node, double seconds) {
        velmora::inputter::state_t state;
        state.seconds = seconds;
        state.step = seconds;
        state.runs = true;
        node.advance(state);
    }

    velmora::core::scene3d_t* stage_scene() override { return &scene; }
    stage_shift_t stage_shift() override { return shift; }
    float darkness_factor() override { return factor; }
    std::optional<velmora::Interface::stage_camera_t> stage_camera() override { return camera(); }

    [[nodiscard]] velmora::Interface::stage_camera_t camera() const {
        math::matrix_t looking_down;
        looking_down.m[0][0] = 0.01F;
        looking_down.m[1][1] = 0;
        looking_down.m[1][2] = 0.001F;
        looking_down.m[2][1] = 0.01F;
        looking_down.m[2][2] = 0;
        looking_down.m[3][2] = 0.5F;
        return {{0, 0, screen_.width, screen_.height, 0, 1}, looking_down};
    }

    velmora::core::scene3d_t scene;
    float factor = 1;
    stage_shift_t shift;

private:
    math::extent_t screen_;
};

} // namespace test
