#pragma once

#include "core/process/immediate.h"
#include "core/scene/core.h"
#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"

#include <functional>
#include <memory>

namespace test {

/// A device, an active main window with input, and an empty process stack.
class scene_fixture_t : public device_fixture_t {
protected:
    static constexpr double frame_seconds = 1.0 / 60;

    explicit scene_fixture_t(math::extent_t screen = {1280, 720});
    ~scene_fixture_t() override;

    /// Puts a plain core on the stack as "Scene". It lives to the end of the test, and its first frame is behind it.
    velmora::core::core_t& start_scene();

    /// Polls the input and updates the top process.
    void update(double seconds = frame_seconds);
    /// Draws the top process.
    static void draw();
    void frame(double seconds = frame_seconds);

    input_rig_t input;
    velmora::process::immediate::process_t<velmora::core::core_t> scenes{"Scene"};
};

/// A process that does nothing but, if it is told how, draw.
class plain_process_t : public CProcess {
public:
    explicit plain_process_t(std::string name, std::function<void()> on_draw = {})
        : CProcess(std::move(name)), on_draw_(std::move(on_draw)) {}

    void draw() override {
        if (on_draw_) {
            on_draw_();
        }
    }

private:
    std::function<void()> on_draw_;
};

} // namespace test
