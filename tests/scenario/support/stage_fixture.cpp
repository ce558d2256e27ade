/*
 * Prepares a small stage for tests: plain pictures, a transition rule, a dot sprite and a model.
 * The helpers make layers and queue effects, then read poses, names and pixels back. Entries,
 * flags, curtain and hooks live outside the fixture, so the destructor clears them for the next
 * test.
 */
#include "scenario/support/stage_fixture.h"

#include "content/sprite_writer.h"
#include "l2d/manager.h"
#include "platform/os/code_page.h"
#include "scenario/entries/stage.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/waits.h"

#include <stdexcept>

namespace test {

using namespace scenario;

stage_fixture_t::stage_fixture_t(math::extent_t screen) : device_fixture_t(screen) {
    for (const auto& [name, color] : {std::pair{"red", red}, {"green", green}, {"blue", blue}}) {
        write_picture(std::string("bmp/visual/") + name + ".png", gfx::image_t({200, 100}, color));
    }

    gfx::image_t rule({256, 4});
    for (int x = 0; x < rule.width(); ++x) {
        // The rule falls from white at x = 0 to black at x = 255, so each grey level has one
        // column.
        rule.fill({x, 0, x + 1, rule.height()}, gfx::argb(255, 255 - x, 255 - x, 255 - x));
    }
    write_picture("bmp/trans/fade.png", rule);
    files.write("shader/transition.fx", "built in");

    write_picture("sprite/dot.png", gfx::image_t({10, 10}, white));
    files.write("sprite/dot.spr",
                content::write_sprite_sheet(
                    {.textures = {{"dot.png"}}, .pieces = {{.source = {0, 0, 10, 10}}}, .patterns = {{"show", "P0"}}}));

    // plain.png is red and smile.png green, so a pixel tells which of them is shown.
    files.write("model/s_mia/s_mia.model3.json", R"({
        "Picture": "plain.png", "Speaker": "mi",
        "Motions": {"wave": [{"Seconds": 1, "Memo": "hello"}], "yawn": [{"Seconds": 1}]},
        "Expressions": {"smile": "smile.png"},
        "HitAreas": {"head": [0, 0, 100, 100]}})");
    write_picture("model/s_mia/plain.png", gfx::image_t({100, 200}, red));
    write_picture("model/s_mia/smile.png", gfx::image_t({100, 200}, green));
    L2DManager::StartUp();
}

stage_fixture_t::~stage_fixture_t() {
    // Entries go before the manager, so that none is left using it after it has shut down.
    reset_entries();
    L2DManager::ShutDown();
    clear_flags();
    curtain() = {};
    hooks() = {};
}

void stage_fixture_t::show_image(std::u16string_view image, std::u16string_view name, std::int32_t priority) {
    make_layer(image, name, 0, priority, {-1, -1});
}

void stage_fixture_t::show_color(gfx::color_t color, std::u16string_view name, std::int32_t priority) {
    make_layer({}, name, color, priority, {-1, -1});
}

void stage_fixture_t::run_effects(const std::vector<effect_request_t>& requests, int mode) {
    for (const effect_request_t& request : requests) {
        queue_effect(request);
    }
    // After the requests comes one that sets just x, which carries the mode for the batch.
    queue_effect({.x = static_cast<double>(mode)});
}

pose_t stage_fixture_t::pose_of(std::u16string_view name) {
    const scene_picture_t* picture = FindScenePicture(name);
    // A missing entry throws, so a misspelt name fails the test with that name instead of
    // dereferencing null.
    return picture ? picture->pose() : throw std::out_of_range("no entry " + os::to_utf8(name));
}

std::string stage_fixture_t::entry_names() {
    std::string names;
    for (const CSceneEntry& entry : scene_entries()) {
        names += (names.empty() ? "" : " ") + os::to_utf8(entry.name);
    }
    return names;
}

gfx::color_t stage_fixture_t::seen_at(int x, int y) {
    // Rendering first makes the pixel show the entries as they now are.
    RenderScene();
    return pixel(x, y);
}

} // namespace test
