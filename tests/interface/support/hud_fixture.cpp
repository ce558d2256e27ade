#include "interface/support/hud_fixture.h"

#include "core/scene/cursor_service.h"
#include "process/process.h"
#include "settings/screen.h"

namespace test {

// As the floor's own map places itself: a whole number of pixels a cell, in the middle of the drawing area for the
// full map, else with its right and bottom edges on the area's.
velmora::Interface::floor_map_placement_t fake_floor_map_t::draw(float cell_size, bool full_map) {
    const settings::screen_t& screen = settings::screen();
    velmora::Interface::floor_map_placement_t placement;
    placement.cell = static_cast<float>(math::to_int(static_cast<double>(cell_size) * screen.scale));
    placement.size = {placement.cell * static_cast<float>(cells.width),
                      placement.cell * static_cast<float>(cells.height)};
    const math::rect_t area = screen.view;
    const auto area_left = static_cast<float>(area.left), area_top = static_cast<float>(area.top);
    const auto area_width = static_cast<float>(area.right - area.left);
    const auto area_height = static_cast<float>(area.bottom - area.top);
    // With an area 800 wide from 0 and a map 240 wide, the left edge is 560 / 2 = 280 for the full
    // map and 560 otherwise.
    const float divisor = full_map ? 2.0F : 1.0F;
    placement.origin = {(area_width - placement.size.x) / divisor + area_left,
                        (area_height - placement.size.y) / divisor + area_top};
    return placement;
}

hud_fixture_t::hud_fixture_t(math::extent_t screen) : ui_fixture_t(screen) {
    // The two waves differ in sign, which is how heard() tells them apart.
    put_wave("sound/se001.wav", steady_sound(8000));
    put_wave("sound/se002.wav", steady_sound(-8000));
    scenes_.start([] { return velmora::pre_shared::make<velmora::core::core_t>(); });
    core_ = scenes_.scene();
    core_->hold(core_->keep_alive().insert(std::make_shared<int>()));
    on_update = [](double seconds) {
        if (const auto top = TopProcess(); top && top->active()) {
            top->update(seconds);
        }
    };
    on_draw = [] {
        if (const auto top = TopProcess(); top && top->visible()) {
            top->draw();
        }
    };
    frames(2);
    // Drains what the opening frames played, so that it does not count as a test's own sound.
    static_cast<void>(heard());
}

hud_fixture_t::~hud_fixture_t() {
    // The cockpit was built on a reference to this fixture, so it is let go while the fixture is
    // still whole.
    cockpit_.reset();
    on_update = nullptr;
    on_draw = nullptr;
    core_.reset();
    ReleaseAllProcesses();
    velmora::core::reset_cursor_service();
}

// Returns the sign of the last nonzero sample among the next 64, or 0 for silence.
int hud_fixture_t::heard() {
    const samples_t samples = sound.mix(64);
    int result = 0;
    for (const std::int16_t sample : samples) {
        if (sample != 0) {
            result = sample > 0 ? 1 : -1;
        }
    }
    // Mixes on and discards the result, so that the tail of this sound does not reach the next
    // call.
    static_cast<void>(sound.mix(44100));
    return result;
}

velmora::Interface::cockpit_t& hud_fixture_t::cockpit() {
    if (!cockpit_) {
        cockpit_ = std::make_shared<velmora::Interface::cockpit_t>(*this);
    }
    return *cockpit_;
}

std::shared_ptr<fake_subject_t> hud_fixture_t::add_subject(std::int32_t kind, math::vec3_t position) {
    auto subject = std::make_shared<fake_subject_t>();
    subject->kind = kind;
    subject->position = position;
    subjects.push_back(subject);
    // Code that pushes into subjects directly must raise this count itself.
    ++change_count;
    return subject;
}

std::vector<std::weak_ptr<const velmora::Interface::radar_subject_t>> hud_fixture_t::radar_subjects() const {
    return {subjects.begin(), subjects.end()};
}

} // namespace test
