/*
 * Measures how long a floor takes to generate, and how long its scenery takes to draw. The
 * generator part runs without a device, building a new layout in each iteration from a row of
 * sizes. The drawing part pairs the field's own passes with a loop that sends the same meshes
 * straight to the same device, so the difference is the work of the field layer and not of the
 * device. Both drawing benchmarks open the device, build the shared scene, measure frames and drop
 * the scene before they release the app.
 */
#include "content/archive_writer.h"
#include "content/sources/json.h"
#include "content/sources/pieces.h"
#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "field/map/field_view.h"
#include "floor_scenery.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/util/grid.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/graphics/picture.h"
#include "platform/xfile/document.h"
#include "platform/xfile/hierarchy.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <fstream>
#include <map>
#include <sstream>

// Floors: laying one out, and drawing its scenery.
namespace {

using namespace bench;
using namespace velmora::stratum;

// The sizes for one generated floor. The generator takes a value for each axis, and each number
// here is used for both, so floors are square in blocks: 5 means 5 by 5.
struct generated_row_t {
    std::int32_t blocks;
    std::int32_t rooms;
    std::int32_t least_cells;
    std::int32_t most_cells;
    std::int32_t least_room_cells;
};

/// The generator alone; a new seed each time.
void generate(benchmark::State& state, generated_row_t row) {
    std::uint32_t n = 0;
    std::size_t cells = 0;
    for (auto _ : state) {
        ++n;
        // The shared random state is set from the counter before each map, so a run goes through
        // the same series of floors each time: {1, 8, ...}, then {2, 15, ...}. Layouts vary within
        // a run, and the time is an average over them.
        velmora::global_xorshift128() = velmora::Xorshift::xorshift_t<128>({n, n * 7 + 1, 362436069, 88675123});
        ROGUE::CRogueMap map;
        // The steps build on one another in this order, and the first that fails skips the rest.
        // The result is kept alive below so that the compiler can't discard the work.
        const bool made = map.SplitRect(row.rooms, row.rooms, row.blocks, row.blocks, 1, 1, 2, 2) && map.SetPass() &&
                          map.SetTip(row.least_cells, row.least_cells, row.most_cells, row.most_cells,
                                     row.least_room_cells, row.least_room_cells);
        benchmark::DoNotOptimize(made);
        cells += map.cells.size();
    }
    // The mean size of a floor, to set the time against when rows are compared.
    state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}

// The default row; the same with blocks of twice the side; twice as many blocks a side with four times the rooms.
BENCHMARK_CAPTURE(generate, default_row, generated_row_t{5, 9, 10, 13, 6})
    ->Name("floor_generate/default_row")
    ->Unit(benchmark::kMicrosecond);
// Still 25 blocks and 9 rooms, but the cell limits double from 10, 13 and 6 to 20, 26 and 12,
// which makes four times the area.
BENCHMARK_CAPTURE(generate, larger_blocks, generated_row_t{5, 9, 20, 26, 12})
    ->Name("floor_generate/four_times_the_area_in_larger_blocks")
    ->Unit(benchmark::kMicrosecond);
// Here the cell limits stay and the blocks go from 5 * 5 = 25 to 10 * 10 = 100, with 36 rooms
// instead of 9. Against the row above, this separates the cost of blocks from the cost of cells.
BENCHMARK_CAPTURE(generate, more_blocks, generated_row_t{10, 36, 10, 13, 6})
    ->Name("floor_generate/four_times_the_area_in_more_blocks")
    ->Unit(benchmark::kMicrosecond);

/// The pieces as the game draws them: each a field map, drawn by the field's passes.
void scenery_ours(benchmark::State& state) {
    if (!open_device(state)) {
        return;
    }
    {
        scenery_t scenery;
        SFieldExtend settings;
        std::vector<std::shared_ptr<CFieldMap>> objects;
        load_field(scenery.floor(), settings, objects, {1, 2, 3, 4}, 1, u"D\\N");
        // Set after the load so that the camera is the one the bare benchmark uses, whatever the
        // settings held before.
        scenery_t::set_view(settings);
        measure(state, [&] {
            view(settings);
            D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            CFieldMap::Draw(nullptr, settings);
            D3D_Device().finish();
        });
        state.counters["pieces"] = static_cast<double>(objects.size());
        // Has to be alive while the field maps are dropped on the next line, and both come before
        // the app's release.
        const layer_table_hold_t releasing;
        objects.clear();
    }
    D3DApp::Release();
}

/// The same meshes at the same places, drawn straight on the device: one world matrix and one draw a material.
void scenery_bare(benchmark::State& state) {
    if (!open_device(state)) {
        return;
    }
    {
        scenery_t scenery;
        SFieldExtend settings;
        scenery_t::set_view(settings);
        // The two lists run in parallel: texture i belongs to material i, and a range's attribute
        // number indexes both.
        struct mesh_t {
            xfile::mesh_data_t data;
            std::vector<std::shared_ptr<D3DTexture>> textures;
        };
        std::map<std::u16string, mesh_t> meshes;
        for (const placement_t& piece : scenery.placed()) {
            if (meshes.contains(piece.name)) {
                continue;
            }
            const std::optional<os::bytes_t> bytes = LoadFile(CreateFileName(FILE_KIND::map_mesh, piece.name));
            const xfile::document_t document(*bytes);
            mesh_t& mesh = meshes[piece.name];
            mesh.data = xfile::flatten(xfile::read_hierarchy(document));
            for (const auto& material : mesh.data.materials) {
                // A material without a picture still gets an entry, a null one; leaving it out
                // would shift the textures of all later materials.
                mesh.textures.push_back(
                    material.texture_file.empty()
                        ? nullptr
                        : D3D_LoadTexture(u"mesh\\map\\D\\" + os::to_wide(material.texture_file, CP_UTF8)).object);
            }
        }
        struct vertex_t {
            math::vec3_t position;
            math::vec3_t normal;
            math::vec2_t uv;
        };
        // Converted once, ahead of the timing, so that the loop measures drawing and not the
        // rearranging of vertices.
        std::map<std::u16string, std::vector<vertex_t>> vertices;
        for (const auto& [name, mesh] : meshes) {
            for (const auto& v : mesh.data.mesh.vertices) {
                vertices[name].push_back({v.position, v.normal, v.uv0});
            }
        }
        gfx::device_t& device = D3D_Device();
        measure(state, [&] {
            view(settings);
            device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            device.set_render_state(D3DRS_LIGHTING, 1);
            // The format must agree with the order of the members of vertex_t: position, normal,
            // one pair of picture coordinates.
            device.set_fvf(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
            for (const placement_t& piece : scenery.placed()) {
                const mesh_t& mesh = meshes.at(piece.name);
                // Vertices stay in the mesh's own space; this matrix alone tells placements of the
                // same mesh apart.
                device.set_transform(D3DTS_WORLD, math::matrix_t::translation(piece.at));
                for (const auto& range : mesh.data.mesh.ranges) {
                    const auto& material = mesh.data.materials.at(range.attribute);
                    device.set_material({{material.diffuse.x, material.diffuse.y, material.diffuse.z, 1},
                                         {material.diffuse.x, material.diffuse.y, material.diffuse.z, 1}});
                    const auto& texture = mesh.textures.at(range.attribute);
                    // Set for null too, otherwise a part without a picture would be drawn with the
                    // texture of the part before it.
                    device.set_texture(0, texture ? texture->native() : nullptr);
                    device.draw_indexed(D3DPT_TRIANGLELIST, vertices.at(piece.name),
                                        mesh.data.mesh.subset_indices(range.attribute));
                }
            }
            device.finish();
        });
        // Counts placements, while the other benchmark counts loaded field maps; comparing the two
        // numbers shows whether both drew the same amount of scenery.
        state.counters["pieces"] = static_cast<double>(scenery.placed().size());
    }
    D3DApp::Release();
}

BENCHMARK(scenery_ours)->Name("floor_scenery/ours")->Apply(as_frames);
BENCHMARK(scenery_bare)->Name("floor_scenery/bare")->Apply(as_frames);

} // namespace
