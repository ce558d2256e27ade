/*
 * Builds small field scenes for drawing tests and reads the result back from the screen. The x_
 * helpers write meshes as text, whose material and picture share one name, so paint() with that
 * name supplies the texture. load() stores a model with its directives and keeps its map, frame()
 * applies the settings in field, then updates and draws the maps, and seen_at() finds the pixel of
 * a world point. Call configure() and load() before frame(), and frame() before seen_at(), which
 * relies on the view the last frame left behind.
 */
#pragma once

#include "device/support/device_fixture.h"
#include "device/support/x_models.h"
#include "field/drawing/field_resources.h"
#include "field/map/field_map.h"
#include "field/map/field_state.h"
#include "field/map/field_view.h"
#include "platform/os/format.h"
#include "platform/support/graphics_fixture.h"
#include "settings/settings.h"

#include <string>
#include <vector>

namespace test {

/// A mesh of one face from its top left corner, with the material `name` and the texture `name`.png.
inline std::string x_quad(std::string_view name, math::vec3_t corner, math::vec3_t right, math::vec3_t down,
                          float repeats = 1) {
    const auto text = [](math::vec3_t v) { return os::format("%f;%f;%f;", v.x, v.y, v.z); };
    // The corners run from corner along right, then down, and back. The one normal is cross(right,
    // down), so the two edges must not be parallel: for a floor, (2r, 0, 0) x (0, 0, -2r) points
    // to +y. Texture coordinates run from 0 to repeats on both axes.
    return os::format(R"(Mesh %s_mesh { 4; %s, %s, %s, %s; 1; 4;0,1,2,3;; MeshNormals { 1; %s; 1; 4;0,0,0,0;; }
        MeshTextureCoords { 4; 0;0;, %f;0;, %f;%f;, 0;%f;; } MeshMaterialList { 1; 1; 0;; %s } })",
                      name, text(corner), text(corner + right), text(corner + right + down), text(corner + down),
                      text(normalize(cross(right, down))), repeats, repeats, repeats, repeats,
                      x_material(name, "1;1;1", std::string(name) + ".png"));
}

/// A square that faces up.
inline std::string x_floor(std::string_view name, math::vec3_t center, float reach, float repeats = 1) {
    // Here u rises toward +x and v toward -z, which decides how normal maps and scrolling lie on
    // the floor.
    return x_quad(name, center + math::vec3_t{-reach, 0, reach}, {2 * reach, 0, 0}, {0, 0, -2 * reach}, repeats);
}

/// A square that faces -z.
inline std::string x_wall(std::string_view name, math::vec3_t center, float reach) {
    return x_quad(name, center + math::vec3_t{-reach, reach, 0}, {2 * reach, 0, 0}, {0, -2 * reach, 0});
}

/// A field seen from 60 units away on the -z side and 40 degrees up, with pictures of some plain colours at hand.
class field_scene_t : public device_fixture_t {
protected:
    explicit field_scene_t(math::extent_t screen = {128, 128}) : device_fixture_t(screen) {
        files.write("shader/NormalMap.fx", "built in");
        files.write("shader/ShadowMap.fx", "built in");
        paint("white", 0xffffffff);
        paint("grey", 0xff808080);
        paint("red", 0xffff0000);
        paint("green", 0xff00ff00);
        paint("glass", 0x800000ff);
        paint("level", 0x808080ff);
        SetTextureFilters(1, 1, 1);
        field.camera = {{}, 0, 40 * radians_per_degree, 60};
        field.perspective.fov_y = 45 * radians_per_degree;
    }

    void paint(const std::string& name, gfx::color_t color) const {
        // A picture of one colour gives the same sample whatever the filter or coordinates, so
        // tests can predict exact pixels.
        write_picture("mesh/" + name + ".png", gfx::image_t({4, 4}, color));
    }

    // A failed ASSERT leaves only this function, and the calling test runs on.
    void configure(std::string_view text) { ASSERT_TRUE(CFieldExtend(field).ParseBuffer(os::as_bytes(text))); }

    std::shared_ptr<CModel> load(const std::string& meshes, std::string_view materials = "// none") {
        // The running number gives each model of a test its own pair of files.
        const std::string name = os::format("field%d", ++loads_);
        const std::u16string path = write_model(name + ".x", "Frame Root {" + meshes + "}");
        files.write("mesh/" + name + ".txt", materials);
        // The map stays in maps after the call. A test that loads one scene after another clears
        // maps first, or the earlier models would be drawn too. The returned model can still be
        // mirrored or moved before the next frame.
        return maps.emplace_back(CFieldMap::Create())->Load(path, CXFileExtend::for_model(path));
    }

    // Moves time on by this many seconds before drawing; with 0, animations stay where they are.
    // Anything in the shader log fails the test.
    void frame(double seconds = 0) {
        const _FLDPERS& lens = field.perspective;
        D3D_SetPerspective(lens.fov_y, lens.aspect, lens.near_z, lens.far_z);
        SetFieldView(field);
        D3D_UpdateViewData();
        ApplyLights(field);
        ApplyAmbient(field);
        ApplyFog(field);
        CFieldMap::UpdateAll(nullptr, seconds);
        CFieldMap::Draw(nullptr, field);
        EXPECT_EQ(device().shader_log(), "");
    }

    /// The pixel that shows a point of the world.
    static gfx::color_t seen_at(math::vec3_t point) {
        // Nothing checks that the point is visible: if another surface covers it, the pixel shows
        // that surface.
        const view_state_t& camera = D3D_App().kept;
        const math::vec3_t at = project(point, camera.viewport, camera.view * camera.projection);
        return pixel(math::to_int(at.x + 0.5f), math::to_int(at.y + 0.5f));
    }

    SFieldExtend field;
    std::vector<std::shared_ptr<CFieldMap>> maps;

private:
    int loads_ = 0;
};

} // namespace test
