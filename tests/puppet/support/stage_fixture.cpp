/*
 * Builds the stage that puppet tests run on. The constructor writes the catalogue, two models and
 * a sprite sheet into the test files, then starts a scene, resumes it, updates it once and creates
 * the puppet layer from the running scene. The loaders add a floor or a named field to that
 * scene's 3D world, and make() creates bodies on the layer. The catalogue and the effect passes
 * outlive a single fixture, so the destructor resets both.
 */
#include "puppet/support/stage_fixture.h"

#include "content/kdl_json.h"
#include "content/sprite_writer.h"
#include "core/node/pre_shared.h"
#include "device/support/x_models.h"
#include "field/directives/field_extend.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/path.h"
#include "puppet/catalogue.h"

namespace test {
namespace {

using namespace velmora;

struct stage_scene_t : core::has_3d_t, core::core_t {
    stage_scene_t() : core::core_t(this) {}
};

} // namespace

// Holds gaps for tests to use: "LOST" names a file that the constructor does not write, the faces
// skip number 1, and the sprite's "RUN" pattern has no entry here. The raw string leaves the
// doubled backslash to JSON, which reads it as one.
const char* const puppet_stage_t::catalogue_json = R"({
    "walker": {
        "kind": "M", "scale": 1, "shadow": {"size": 2, "texture": ""},
        "locators": [{"frame": "Head", "offset": [0, 1, 0]}, {"offset": [0, 2, 0], "name": "Support"}],
        "accessories": {"HAT": {"file": "bare", "locator": 1}, "LOST": {"file": "nowhere"}},
        "faces": {"0": {"material": "face", "texture": "face0.png"}, "2": {"material": "face", "texture": "face2.png"},
                  "3": {"material": "face", "texture": "face3.png"}},
        "animations": {
            "Slide": {"keys": {"0": "begin", "0.4": "hit", "1": "end"}, "timing": [0, 0.3, 0.4, 0.8, 1]},
            "Rise": {"keys": {"0": "begin", "1": "end"}, "timing": [0, 0.5, 0.5, 1, 1]}
        }
    },
    "unit\\CH001": {
        "kind": "S",
        "animations": {"STAND": {"keys": {"0": "begin", "0.2": "end"}, "timing": [0, 0.05, 0.1, 0.2, 0.2]}}
    }
})";

puppet_stage_t::puppet_stage_t(math::extent_t screen) : scene_fixture_t(screen) {
    files.write("data/btPuppet.dat", content::kdl_from_json(catalogue_json));
    puppet::reset_catalogue();
    (void)write_model("walker.x", x_puppet());
    (void)write_model("bare.x", x_puppet());
    write_picture("sprite/UNIT/ch001.png", gfx::image_t({20, 40}, 0xff40c040));
    // The offsets put the origin at the middle of the bottom edge: the first piece spans x -10 to
    // 10 and y -40 to 0. The second is 38 high with offset -38, so the feet stay put when the
    // pattern changes cells.
    files.write("sprite/UNIT/CH001.spr",
                content::write_sprite_sheet({.family = sprite_family_t::spx,
                                             .textures = {{"ch001.png"}},
                                             .pieces = {{.cell = 0, .source = {0, 0, 20, 40}, .offset = {-10, -40}},
                                                        {.cell = 1, .source = {0, 0, 20, 38}, .offset = {-10, -38}}},
                                             .patterns = {{"STAND", "s100 p0,1"}, {"RUN", "s50 p0,1"}}}));
    scenes.start([] { return pre_shared::make<stage_scene_t>(); });
    core::core_t& core = *scenes.scene();
    core.hold(core.keep_alive().insert(std::make_shared<int>()));
    core.resume();
    update();
    // The layer takes the scene's core and world, so it can be made only once the scene is
    // running; hence the optional member.
    layer_.emplace(core, world());
}

puppet_stage_t::~puppet_stage_t() {
    core::effect_passes() = {};
    puppet::reset_catalogue();
}

core::has_3d_t& puppet_stage_t::world() {
    // Throws std::bad_cast if the current scene is not the one that the constructor started.
    return dynamic_cast<stage_scene_t&>(*scenes.scene());
}

bool puppet_stage_t::load_floor() {
    return world().load_field([](const core::has_3d_t::loading_t& loading) {
        const std::u16string path =
            write_model("floor.x", "Frame Floor { FrameTransformMatrix { 4,0,0,0, 0,0,4,0, 0,-4,0,0, 0,0,0,1;; } " +
                                       x_square(x_material("", "0.6;0.55;0.5")) + "}");
        return loading.field.Load(path, CXFileExtend::for_model(path)) != nullptr;
    });
}

bool puppet_stage_t::load_field(std::u16string_view name) {
    return world().load_field([name](const core::has_3d_t::loading_t& loading) {
        const std::u16string path = CreateFileName(FILE_KIND::mesh, name);
        const std::u16string environment =
            os::with_extension(CreateFileName(FILE_KIND::mesh, std::u16string(name) + u"_env"), u".txt");
        // Without readable settings the scene keeps the values it had, and the mesh is still
        // loaded.
        if (const auto settings = load_field_settings(environment)) {
            loading.scene.loaded = *settings;
        }
        return loading.field.Load(path, CXFileExtend::for_model(path)) != nullptr;
    });
}

std::shared_ptr<puppet::puppet_t> puppet_stage_t::make(char kind, std::u16string_view name) {
    return puppet::make_puppet_by_name(*layer_, kind, name, 1, false, false);
}

} // namespace test
