#pragma once

#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "core/scene/cursor_service.h"
#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"
#include "process/process.h"
#include "script/variables.h"
#include "store/io/camp_io.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

using namespace velmora;

/// "Result" before a screen has written it.
inline constexpr std::int32_t untouched_result = -99;

/// A process below the camp that notes what it sees when it is updated.
class origin_t : public CProcess {
public:
    explicit origin_t(std::string name) : CProcess(std::move(name)) {}

    // Adds one entry to each vector, so equal indexes describe the same update. An empty name
    // means that no process was on top; false covers both a missing and an inactive camp.
    bool update(double /*seconds*/) override {
        const auto top = TopProcess();
        seen.push_back(top ? top->name() : "");
        const auto camp = FindProcess("Camp");
        camp_active.push_back(camp && camp->active());
        // Runs after the notes are taken, so what it starts or ends shows from the next update on.
        if (during_update) {
            during_update();
        }
        return true;
    }

    std::vector<std::string> seen;
    std::vector<bool> camp_active;
    std::function<void()> during_update;
};

// The battle's tests have a scene fixture of the same name as the core's, so the camp brings its own.
class camp_fixture_t : public device_fixture_t {
protected:
    static constexpr double frame_seconds = 1.0 / 60;

    void update(double seconds = frame_seconds) {
        // Polled first, so that the process on top sees this frame's input in the update that
        // follows.
        input.poll(seconds);
        if (const auto top = TopProcess(); top && top->active()) {
            top->update(seconds);
        }
    }
    static void draw() {
        if (const auto top = TopProcess(); top && top->visible()) {
            top->draw();
        }
    }
    void frame() {
        update();
        draw();
    }

    explicit camp_fixture_t(math::extent_t screen = {1280, 720}) : device_fixture_t(screen) {
        reset_script_variables();
        set_named_int("Result", untouched_result);
        camp::camp_hooks().open_command_menu = [this](camp::system_t& scene) {
            menus.push_back(scene.keep_alive().insert(std::make_shared<int>(0)));
        };
        camp::camp_hooks().open_shortcut_menu = [this](camp::system_t& scene, std::uint32_t slot) {
            shortcut_slots.push_back(slot);
            menus.push_back(scene.keep_alive().insert(std::make_shared<int>(0)));
        };
    }
    ~camp_fixture_t() override {
        menus.clear();
        ReleaseAllProcesses();
        // The constructor's hooks capture `this`, so they must not outlast the fixture; they go
        // after the processes that could still call them.
        camp::camp_hooks() = {};
        reset_script_variables();
        core::reset_cursor_service();
    }

    static std::shared_ptr<camp::io_t> io() { return std::make_shared<camp::camp_io_t>(); }

    std::shared_ptr<origin_t> push(std::string name) { return StartProcess<origin_t>(std::move(name)); }

    static std::vector<std::string> stack_names() {
        std::vector<std::string> names;
        for (const auto& process : AllProcesses()) {
            names.push_back(process->name());
        }
        return names;
    }

    /// The camp's menus, as the scene's keep-alive list sees them.
    std::vector<std::shared_ptr<int>> menus;
    std::vector<std::uint32_t> shortcut_slots;
    input_rig_t input;
};

} // namespace test
