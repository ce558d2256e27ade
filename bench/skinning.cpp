/*
 * Times the skinning of 64 meshes that share one skeleton, with a skinning batch open and without
 * one. figure() makes the mesh, and skin_crowd() builds the frames, links every mesh to them and
 * then requests the skinning of all meshes in each iteration.
 */
#include "device/model/skinning.h"
#include "device/model/frame.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

constexpr int mesh_count = 64;
constexpr std::uint32_t bone_count = 32;
constexpr std::uint32_t vertex_count = 3000;
constexpr std::uint32_t bones_per_vertex = 4;

xfile::mesh_data_t figure() {
    xfile::mesh_data_t data;
    data.mesh.declaration.add(xfile::element_t::normal);
    xfile::skin_t& skin = data.skin.emplace();
    for (std::uint32_t bone = 0; bone < bone_count; ++bone) {
        skin.bones.push_back({std::to_string(bone)});
    }
    // One entry more than there are vertices: the influences of vertex v run from starts[v] up to
    // starts[v + 1], so vertex 2 owns 8 to 11.
    skin.starts.push_back(0);
    for (std::uint32_t vertex = 0; vertex < vertex_count; ++vertex) {
        data.mesh.vertices.push_back({{1, static_cast<float>(vertex), 0}, {1, 0, 0}});
        for (std::uint32_t near = 0; near < bones_per_vertex; ++near) {
            // Each run of 100 vertices uses four neighbouring bones at weight 0.25, which sum to
            // 1. For vertex 2950 they are 29, 30, 31 and, wrapped round, 0.
            skin.influences.push_back({(vertex / 100 + near) % bone_count, 1.0f / bones_per_vertex});
        }
        skin.starts.push_back(static_cast<std::uint32_t>(skin.influences.size()));
    }
    return data;
}

void skin_crowd(benchmark::State& state, bool on_workers) {
    const auto root = std::make_shared<D3DFrame>();
    for (std::uint32_t bone = 0; bone < bone_count; ++bone) {
        // The frame names must equal the bone names in figure(), or LinkBones() fails below.
        root->children.push_back({std::to_string(bone), math::matrix_t::rotation_y(0.1f * static_cast<float>(bone))});
    }
    D3DFrame_UpdateMatrices(*root, {});
    for (int mesh = 0; mesh < mesh_count; ++mesh) {
        if (!root->containers.emplace_back(std::make_unique<D3DMesh>(figure(), u""))->LinkBones(*root)) {
            state.SkipWithError("a bone has no frame");
        }
    }

    for (auto _ : state) {
        // Destroyed at the end of each iteration, so its destructor is timed as well.
        std::optional<skinning_batch_t> batch;
        if (on_workers) {
            batch.emplace();
        }
        for (const auto& container : root->containers) {
            request_skinning(*container, root);
        }
    }
    state.SetItemsProcessed(state.iterations() * mesh_count * vertex_count);
    // Read before the workers are stopped on the next line.
    state.counters["workers"] = running_skinning_workers();
    stop_skinning_workers();
}

BENCHMARK_CAPTURE(skin_crowd, pool, true)->Name("skinning/pool")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(skin_crowd, alone, false)->Name("skinning/one_thread")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
