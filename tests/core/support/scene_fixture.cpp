/*
 * Drives the top process of the stack by hand, one update and one draw at a time, and clears the
 * state that tests share when a test ends.
 */
#include "core/support/scene_fixture.h"

#include "core/scene/cursor_service.h"
#include "process/typed_text.h"

namespace test {

scene_fixture_t::scene_fixture_t(math::extent_t screen) : device_fixture_t(screen) {}

scene_fixture_t::~scene_fixture_t() {
    // The processes are released before the base class's destructor runs, so they go while the
    // device fixture still exists.
    ReleaseAllProcesses();
    velmora::core::reset_cursor_service();
    typed_text().clear();
}

velmora::core::core_t& scene_fixture_t::start_scene() {
    scenes.start([] { return velmora::pre_shared::make<velmora::core::core_t>(); });
    velmora::core::core_t& core = *scenes.scene();
    core.hold(core.keep_alive().insert(std::make_shared<int>()));
    update();
    return core;
}

void scene_fixture_t::update(double seconds) {
    input.poll(seconds);
    if (const auto top = TopProcess(); top && top->active()) {
        top->update(seconds);
    }
}

void scene_fixture_t::draw() {
    if (const auto top = TopProcess(); top && top->visible()) {
        top->draw();
    }
}

void scene_fixture_t::frame(double seconds) {
    update(seconds);
    draw();
}

} // namespace test
