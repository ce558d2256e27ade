/*
 * Builds the floor scene that the floor benchmarks share, and the device and camera they look at
 * it with. The scene writes box meshes and generated pictures into an archive, creates a floor
 * from fixed arguments and places pieces on it, so that competing benchmarks draw the same layout.
 * A caller opens the device first, then creates the scene, fills the settings with the fixed
 * camera and applies them in each frame. The scene has to be destroyed before the app is released.
 */
#pragma once

#include "content/archive_writer.h"
#include "content/sources/json.h"
#include "content/sources/pieces.h"
#include "device/d3d/app.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "field/map/field_view.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/graphics/picture.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A generated floor dressed in the sample's pieces, seen from the battle's camera: what a battle frame draws under
// its units and effects.
namespace bench {

inline std::string sample_meshes() {
    std::ifstream file(FOLGRIN_SAMPLE_FLOOR_MESHES);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The sample's pieces, plain pictures for them, and a floor of the default row laid out with them.
class scenery_t {
public:
    /// `extra` joins the pieces' files in the archive.
    explicit scenery_t(const std::vector<content::archive_file_t>& extra = {}) : archive_(files(extra)) {
        // The arguments are constants, so each scene is built from the same request. A floor that
        // can't be made throws, which leaves no half-built scene for a caller to measure.
        if (!holder_.CreateRogueMap({1, 2, 3, 4}, nullptr, nullptr, velmora::stratum::layout_mode::random, 5000)) {
            throw std::runtime_error("no floor");
        }
        bool failed = false;
        placed_ = velmora::stratum::place_pieces(*holder_.floor(), velmora::stratum::find_piece_files(u"D", u"N"), u"D",
                                                 u"N", {1, 2, 3, 4}, 1, 0, failed);
    }

    [[nodiscard]] velmora::stratum::stratum_t& floor() { return *holder_.floor(); }
    [[nodiscard]] const std::vector<velmora::stratum::placement_t>& placed() const { return placed_; }

    // Replaces the camera, lens and ambient colour and leaves the other settings as the caller had
    // them.
    static void set_view(SFieldExtend& settings) {
        settings.camera = {{}, 0, 55 * radians_per_degree, 260};
        settings.perspective = {25 * radians_per_degree, static_cast<float>(screen.width) / screen.height, 5, 800};
        settings.ambient = 0xff969696;
    }

private:
    // Static because it runs in the initializer of the first member, before the rest of the object
    // exists. It copies the caller's files and adds to the copy.
    static std::vector<content::archive_file_t> files(const std::vector<content::archive_file_t>& extra) {
        std::vector<content::archive_file_t> files = extra;
        for (const auto& [name, text] : content::build_box_meshes(content::json_t::parse(sample_meshes()))) {
            files.push_back(
                {u"mesh\\map\\D\\" + os::to_wide(name, CP_UTF8) + u".x", os::bytes_t(text.begin(), text.end())});
        }
        for (const char16_t* picture : {u"stone", u"slab", u"cobble"}) {
            files.push_back({u"mesh\\map\\D\\" + std::u16string(picture) + u".png",
                             gfx::encode_image(gradient({32, 32}), gfx::picture_kind_t::png)});
        }
        return files;
    }

    // Declared first so that the archive exists before the constructor body looks for piece files,
    // and is destroyed after the floor and the placements.
    mounted_archive_t archive_;
    velmora::stratum::stratum_holder_t holder_;
    std::vector<velmora::stratum::placement_t> placed_;
};

// On failure the app is already released, so a caller just returns; on success the caller owes the
// matching release.
inline bool open_device(benchmark::State& state) {
    auto& holder = D3DApp::CreateDirect3D();
    const auto window = open_window(state);
    if (!window ||
        FAILED(holder.SetDevice(
            window, gfx::present_parameters_t{.back_buffer_size = screen, .depth_stencil_format = D3DFMT_D24S8},
            D3DDEVTYPE_HAL))) {
        D3DApp::Release();
        return false;
    }
    D3D_SetBaseStates();
    return true;
}

// The lens and the camera go in before the view data is updated from them. Afterwards the device
// holds the view and projection matrices, which the plain OpenGL benchmark reads back.
inline void view(const SFieldExtend& settings) {
    const _FLDPERS& lens = settings.perspective;
    D3D_SetPerspective(lens.fov_y, lens.aspect, lens.near_z, lens.far_z);
    SetFieldView(settings);
    D3D_UpdateViewData();
    ApplyLights(settings);
    ApplyAmbient(settings);
}

} // namespace bench
