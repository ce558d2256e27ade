/*
 * Brings up a Direct3D device on a headless window for each test and takes it down afterwards,
 * together with the settings that would otherwise carry over into the next test.
 */
#include "device/support/device_fixture.h"

#include "platform/graphics/picture.h"
#include "platform/support/graphics_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <stdexcept>

namespace test {

device_fixture_t::device_fixture_t(math::extent_t screen) {
    settings::set_screen_size(screen);
    const gfx::present_parameters_t parameters{.back_buffer_size = screen, .depth_stencil_format = D3DFMT_D24S8};
    // A constructor cannot use a fatal assertion, so a failure throws, with the log as the reason.
    if (FAILED(D3DApp::CreateDirect3D().SetDevice(headless_window(screen), parameters, D3DDEVTYPE_HAL))) {
        throw std::runtime_error("no drawing device: " + log.take());
    }
    clear();
    // Drops what starting the device logged, so a test sees only its own messages.
    log.take();
}

device_fixture_t::~device_fixture_t() {
    D3DApp::Release();
    settings::reset_screen();
    settings::reset_records();
}

void device_fixture_t::clear(gfx::color_t color) {
    device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color);
}

gfx::color_t device_fixture_t::pixel(int x, int y) {
    return device().back_buffer().read(math::rect_t::at({x, y}, {1, 1})).at(0, 0);
}

void device_fixture_t::write_picture(std::string_view path, const gfx::image_t& image) const {
    files.write(path, gfx::encode_image(image, gfx::picture_kind_t::png));
}

void device_fixture_t::keep_screenshot(std::string_view name) {
    save_shot(screenshot(), name);
}

} // namespace test
