#include "interface/support/hud_fixture.h"

#include "core/scene/cursor_service.h"
#include "process/process.h"
#include "settings/screen.h"

namespace test {

velmora::Interface::floor_map_placement_t fake_floor_map_t::draw(float cell_size, bool full_map) {
    return velmora::Interface::place_floor_map(cell_size, full_map, cells, settings::screen());
}

hud_fixture_t::hud_fixture_t(math::extent_t screen) : ui_fixture_t(screen) {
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
    static_cast<void>(heard());
}

hud_fixture_t::~hud_fixture_t() {
    cockpit_.reset();
    on_update = nullptr;
    on_draw = nullptr;
    core_.reset();
    ReleaseAllProcesses();
    velmora::core::reset_cursor_service();
}

int hud_fixture_t::heard() {
    const samples_t samples = sound.mix(64);
    int result = 0;
    for (const std::int16_t sample : samples) {
        if (sample != 0) {
            result = sample > 0 ? 1 : -1;
        }
    }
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
    ++change_count;
    return subject;
}

std::vector<std::weak_ptr<const velmora::Interface::radar_subject_t>> hud_fixture_t::radar_subjects() const {
    return {subjects.begin(), subjects.end()};
}

} // namespace test
