#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "cellar_floor.h"
#include "core/driver/container.h"
#include "device/d3d/app.h"
#include "frames.h"
#include "gl_recorder.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/interface.h"
#include "interface/stage_facade.h"

#include <epoxy/gl.h>

#include <functional>
#include <optional>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

// The sample's first cellar floor with a dozen of the sample's puppets walking to and fro with their footers, put on
// the stage through its facade: the game's whole frame, updated, drawn and presented; against the same frame's
// triangles drawn straight in OpenGL.
namespace {

using bench::as_frames;
using bench::cellar_floor;
using bench::measure;
namespace Interface = velmora::Interface;

constexpr int actor_count = 12;
constexpr velmora::gameid::UNIT_ID first_unit = 901;
/// Mira, a rat, the crab and the companion.
constexpr std::array<std::int32_t, 4> records{1, 101, 102, 201};
constexpr double seconds_per_cell = 0.5;
/// A little longer than a cell's walk, so that each walk has ended before the next one turns back.
constexpr int frames_per_walk = 36;

struct walker_t {
    velmora::gameid::UNIT_ID unit;
    Interface::cell_t home;
};

/// Where the vertex lands on the screen, in pixels, by the program's matrix, or as it stands when the program has
/// none; nothing behind the eye.
std::optional<bench::vertex_t> on_screen(std::uint32_t vertex, const GLfloat* to_clip) {
    const std::array<float, 4> p = bench::recorded_position(vertex, {0, 0, 0, 1});
    const std::array<float, 4> uv = bench::recorded_uv(vertex, {0, 0, 0, 0});
    bench::vertex_t result{p[0], p[1], 0, 1, bench::tint, uv[0], uv[1]};
    if (to_clip) {
        // Read back column by column; the position is a row multiplied into it.
        std::array<float, 4> clip{};
        for (std::size_t column = 0; column < 4; ++column) {
            clip[column] = p[0] * to_clip[column * 4] + p[1] * to_clip[column * 4 + 1] +
                           p[2] * to_clip[column * 4 + 2] + to_clip[column * 4 + 3];
        }
        if (clip[3] <= 1e-6F) {
            return std::nullopt;
        }
        result.x = (clip[0] / clip[3] + 1) * 0.5F * static_cast<float>(bench::screen.width);
        result.y = (1 - clip[1] / clip[3]) * 0.5F * static_cast<float>(bench::screen.height);
    }
    return result;
}

/// Each triangle brought onto the screen becomes a quad whose last corner repeats its second, so that the quad's
/// second half is empty.
void triangles_on_screen(GLenum mode, const std::vector<std::uint32_t>& vertices, bench::gl_draw_t& draw) {
    GLfloat matrix[16] = {};
    const GLuint program = bench::recorded_program();
    const GLint to_clip = glGetUniformLocation(program, "u_to_clip");
    if (to_clip >= 0) {
        glGetUniformfv(program, to_clip, matrix);
    }
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto first = on_screen(a, to_clip >= 0 ? matrix : nullptr);
        const auto second = on_screen(b, to_clip >= 0 ? matrix : nullptr);
        const auto third = on_screen(c, to_clip >= 0 ? matrix : nullptr);
        if (first && second && third) {
            draw.quads.push_back({*first, *second, *third, *second});
        }
    };
    const std::size_t step = mode == GL_TRIANGLES ? 3 : 1;
    for (std::size_t i = 0; i + 3 <= vertices.size(); i += step) {
        triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
    }
}

/// The draws of one frame.
bench::gl_frame_t record_frame(const std::function<void()>& frame) {
    return bench::record_gl_frame(frame, triangles_on_screen, false);
}

/// Two rows of six round the player, each actor a cell apart from the next, all with a footer.
std::vector<walker_t> add_walkers(Interface::interface_t& facade, math::point_t player) {
    std::vector<walker_t> walkers;
    const std::shared_ptr<velmora::driver::container_t> back = facade.driver();
    for (int i = 0; i < actor_count; ++i) {
        auto init = std::make_shared<Interface::unit_actor_init_t>();
        init->unit = first_unit + i;
        init->record_id = records[static_cast<std::size_t>(i) % records.size()];
        init->cell_x = player.x - 3 + i % 6;
        init->cell_y = player.y + (i < 6 ? -2 : 2);
        init->direction = i < 6 ? 4 : 0;
        init->kind = i % 4 == 3 ? 3 : 4;
        init->shadow_strength = 0.6;
        back->push(facade.add_actor(init));
        back->push(facade.footer_hp(init->unit, 20 + i, 40, 0));
        walkers.push_back({init->unit, {init->cell_x, init->cell_y}});
    }
    return walkers;
}

/// Every walker steps a cell to the side of its place, or back onto it.
void walk(Interface::interface_t& facade, const std::vector<walker_t>& walkers, bool out) {
    const std::shared_ptr<velmora::driver::container_t> back = facade.driver();
    for (const walker_t& walker : walkers) {
        const Interface::cell_t to{walker.home.x + (out ? 1 : 0), walker.home.y};
        back->push(facade.run(walker.unit, to, seconds_per_cell));
    }
}

/// Made by the first half of the pair, or by the second when it runs alone.
std::vector<bench::gl_draw_t>& recorded_frame() {
    static std::vector<bench::gl_draw_t> draws;
    return draws;
}

/// The walkers on the stage and in step; the game's own units stand as they were. The frame steps them on.
std::optional<std::function<void()>> walking(benchmark::State& state) {
    // The game is played onto the floor first.
    const bool running = cellar_floor()->running();
    const auto battle = velmora::battle::current_battle();
    if (!running || !battle || !battle->player()) {
        state.SkipWithError("no battle started in the cellars");
        return std::nullopt;
    }
    Interface::interface_t& facade = battle->facade();
    auto walkers = std::make_shared<std::vector<walker_t>>(add_walkers(facade, battle->player()->position()));
    auto frame = std::make_shared<int>(0);
    std::function<void()> one_frame = [&facade, walkers, frame] {
        if (*frame % frames_per_walk == 0) {
            walk(facade, *walkers, *frame / frames_per_walk % 2 == 0);
        }
        ++*frame;
        cellar_floor()->frames();
    };
    for (int i = 0; i < frames_per_walk; ++i) {
        one_frame();
    }
    if (auto* stage = dynamic_cast<Interface::stage_facade_t*>(&facade)) {
        std::size_t added = 0;
        for (const walker_t& walker : *walkers) {
            added += stage->stage().find_actor(walker.unit) ? 1 : 0;
        }
        state.counters["actors"] = static_cast<double>(stage->stage().actors().size());
        if (added != walkers->size()) {
            state.SkipWithError("not every walker came onto the stage");
            return std::nullopt;
        }
    }
    return one_frame;
}

void keep_recording(benchmark::State& state, const std::function<void()>& frame) {
    const bench::gl_frame_t recorder = record_frame(frame);
    if (const char* folder = std::getenv("FOLGRIN_SHOTS"); folder && *folder) {
        cellar_floor()->shot((std::filesystem::path(folder) / "stage_actors.png").string());
    }
    state.counters["draws"] = static_cast<double>(recorder.draws.size());
    std::size_t triangles = 0;
    for (const bench::gl_draw_t& draw : recorder.draws) {
        triangles += draw.quads.size();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    if (recorder.skipped != 0) {
        state.counters["other_draws"] = static_cast<double>(recorder.skipped);
    }
    recorded_frame() = recorder.draws;
}

/// The game's whole frame: the floor, its units and the walkers with their shadows and footers, and the HUD.
void actors_ours(benchmark::State& state) {
    if (const auto frame = walking(state)) {
        keep_recording(state, *frame);
        measure(state, *frame);
    }
    cellar_floor().reset();
}

/// The triangles of one such frame, each draw's with a texture of the same size, filtered where the game's was, and
/// blended where it was, in the same way; then presented. Draws into the game's own targets land on the screen too.
void actors_bare(benchmark::State& state) {
    if (recorded_frame().empty()) {
        if (const auto frame = walking(state)) {
            keep_recording(state, *frame);
        }
        cellar_floor().reset();
    }
    const std::vector<bench::gl_draw_t> draws = recorded_frame();
    if (draws.empty()) {
        return;
    }
    const auto surface = bench::open_window(state);
    if (!surface) {
        return;
    }
    bench::bare_target_t target(surface);
    std::map<std::tuple<int, int, bool>, unsigned> textures;
    std::vector<unsigned> texture_of;
    for (const bench::gl_draw_t& draw : draws) {
        const math::extent_t size{std::max(draw.texture.width, 1), std::max(draw.texture.height, 1)};
        auto [found, added] = textures.try_emplace({size.width, size.height, draw.filtered}, 0);
        if (added) {
            found->second = target.texture(bench::gradient(size), draw.filtered);
        }
        texture_of.push_back(found->second);
    }
    measure(state, [&] {
        target.clear();
        for (std::size_t i = 0; i < draws.size(); ++i) {
            if (draws[i].blended) {
                glEnable(GL_BLEND);
                target.blend(draws[i].additive);
            } else {
                glDisable(GL_BLEND);
            }
            target.draw(texture_of[i], draws[i].quads);
        }
        target.present();
    });
    if (!target.ok()) {
        state.SkipWithError("OpenGL refused a call");
    }
}

BENCHMARK(actors_ours)->Name("stage_actors/ours")->Apply(as_frames);
BENCHMARK(actors_bare)->Name("stage_actors/bare")->Apply(as_frames);

} // namespace
