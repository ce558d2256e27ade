#include "battle/system/battle_launch.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "cellar_floor.h"
#include "core/draw/node.h"
#include "core/draw/param.h"
#include "core/scene/core.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "foundation/strings/counted_string.h"
#include "frames.h"
#include "gl_recorder.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/manual.h"
#include "interface/hud/radar.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The battle HUD on the sample's first cellar floor with every panel of the play screen shown, a log scrolling and
// three pop-ups, against the same quads drawn straight in OpenGL.
namespace {

using namespace bench;
namespace Interface = velmora::Interface;

constexpr int log_every = 15;
constexpr int pop_every = 45;
constexpr std::int32_t corner_radar = 2;

Interface::cockpit_t* hud() {
    const auto battle = velmora::battle::current_battle();
    const auto& cockpit = velmora::battle::scene_hooks().cockpit;
    return battle && cockpit ? cockpit(*battle) : nullptr;
}

/// The panels that stay, shown once.
void show_panels(Interface::cockpit_t& cockpit) {
    cockpit.show_radar(corner_radar);
    Interface::set_operation_guide(true, 0.55F, 0);
    cockpit.alert(true);
    static const auto caption_holder = std::make_shared<int>();
    cockpit.push_caption(make_wide_string(u"Fire Bolt"), {}, caption_holder, 0);
}

/// What moves: a new log line now and then, and three exclamation marks round the player, popped afresh before the
/// last ones are gone.
void feed_panels(Interface::cockpit_t& cockpit, int frame) {
    static std::uint64_t key = 1000;
    if (frame % log_every == 0) {
        const std::string amount = std::to_string(frame % 97 + 3);
        const std::u16string line = u"The rat takes " + std::u16string(amount.begin(), amount.end()) + u" damage.";
        cockpit.push_log(++key, line, {});
    }
    if (frame % pop_every == 0) {
        const auto battle = velmora::battle::current_battle();
        const auto unit = battle->player();
        const math::point_t player = unit ? unit->position() : math::point_t{};
        for (const int dx : {-1, 0, 1}) {
            cockpit.pop_exclamation({player.x + dx, player.y + 1});
        }
    }
}

/// The HUD as the battle frame draws it over the floor: the scene's 2D nodes in front of the world, and the
/// operation guide on top.
void draw_hud(velmora::core::core_t& core) {
    // As the battle scene clears before its nodes: stencil goes with depth.
    D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000);
    {
        const velmora::graphic::scope_2d_t scope;
        const velmora::draw::draw_param_t root = velmora::draw::root_param();
        core.drawers().transform_nodes(root);
        core.drawers().draw_nodes(root, {.lowest = 0});
    }
    Interface::draw_operation_guides();
}

/// Each pair of triangles becomes the quad that bounds it on the screen, as the HUD draws its pictures and glyphs.
void bound_pairs(GLenum mode, const std::vector<std::uint32_t>& vertices, gl_draw_t& draw) {
    const std::size_t step = mode == GL_TRIANGLES ? 6 : 4;
    for (std::size_t first = 0; first + step <= vertices.size(); first += step) {
        math::vec2_t low{1e9F, 1e9F}, high{-1e9F, -1e9F};
        for (std::size_t i = first; i < first + step; ++i) {
            const std::array<float, 4> p = recorded_position(vertices[i], {0, 0, 0, 1});
            low = {std::min(low.x, p[0]), std::min(low.y, p[1])};
            high = {std::max(high.x, p[0]), std::max(high.y, p[1])};
        }
        const math::point_t place{static_cast<int>(low.x), static_cast<int>(low.y)};
        const math::extent_t size{static_cast<int>(high.x - low.x + 0.5F), static_cast<int>(high.y - low.y + 0.5F)};
        draw.quads.push_back(corners(place, size, 0));
    }
}

/// The draws of one HUD frame, with the copies of the screen into a texture that the blurred backdrops draw from.
/// The pointers have been resolved by the frames before.
gl_frame_t record_frame(velmora::core::core_t& core) {
    return record_gl_frame(
        [&core] {
            draw_hud(core);
            D3D_Device().finish();
        },
        bound_pairs, true);
}

/// Made by the first half of the pair, or by the second when it runs alone.
std::vector<gl_draw_t>& recorded_hud() {
    static std::vector<gl_draw_t> draws;
    return draws;
}

/// The panels shown and fed for a second, so that the gauges have settled and the log and pop-ups are moving.
Interface::cockpit_t* prepared_hud(benchmark::State& state) {
    if (!cellar_floor()->running() || !velmora::battle::current_battle()) {
        state.SkipWithError("no battle started in the cellars");
        return nullptr;
    }
    Interface::cockpit_t* cockpit = hud();
    if (!cockpit) {
        state.SkipWithError("the battle has no HUD");
        return nullptr;
    }
    show_panels(*cockpit);
    for (int frame = 0; frame < 60; ++frame) {
        feed_panels(*cockpit, frame);
        cellar_floor()->frames();
    }
    return cockpit;
}

void keep_recording(benchmark::State& state, Interface::cockpit_t& cockpit) {
    const gl_frame_t recorder = record_frame(cockpit.core());
    if (const char* folder = std::getenv("FOLGRIN_SHOTS"); folder && *folder) {
        cellar_floor()->shot((std::filesystem::path(folder) / "battle_hud.png").string());
    }
    D3D_Device().present();
    std::size_t quads = 0, copies = 0;
    for (const gl_draw_t& draw : recorder.draws) {
        quads += draw.quads.size();
        copies += draw.copy ? 1 : 0;
    }
    state.counters["draws"] = static_cast<double>(recorder.draws.size() - copies);
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["copies"] = static_cast<double>(copies);
    if (recorder.skipped != 0) {
        state.counters["other_draws"] = static_cast<double>(recorder.skipped);
    }
    recorded_hud() = recorder.draws;
}

/// Each frame the game moves on by a frame untimed (the log scrolls, the pop-ups rise), then the HUD alone is drawn
/// onto a cleared screen and presented.
void hud_ours(benchmark::State& state) {
    if (Interface::cockpit_t* cockpit = prepared_hud(state)) {
        keep_recording(state, *cockpit);
        int frame = 60;
        const auto move_on = [&] {
            feed_panels(*cockpit, frame++);
            cellar_floor()->frames();
            D3D_Device().finish();
        };
        const auto hud_frame = [&] {
            draw_hud(cockpit->core());
            D3D_Device().present();
        };
        move_on();
        hud_frame();
        for (auto _ : state) {
            state.PauseTiming();
            move_on();
            state.ResumeTiming();
            hud_frame();
        }
    }
    Interface::clear_operation_guides();
    cellar_floor().reset();
}

void hud_bare(benchmark::State& state) {
    if (recorded_hud().empty()) {
        if (Interface::cockpit_t* cockpit = prepared_hud(state)) {
            keep_recording(state, *cockpit);
        }
        Interface::clear_operation_guides();
        cellar_floor().reset();
    }
    const std::vector<gl_draw_t> draws = recorded_hud();
    if (draws.empty()) {
        return;
    }
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    bare_target_t target(surface);
    // A copy goes into the texture that the blurred backdrop then draws filtered.
    std::map<std::tuple<int, int, bool>, unsigned> textures;
    std::vector<unsigned> texture_of;
    for (const gl_draw_t& draw : draws) {
        const math::extent_t size{std::max(draw.texture.width, 1), std::max(draw.texture.height, 1)};
        const bool filtered = draw.filtered || draw.copy;
        auto [found, added] = textures.try_emplace({size.width, size.height, filtered}, 0);
        if (added) {
            found->second = target.texture(gradient(size), filtered);
        }
        texture_of.push_back(found->second);
    }
    measure(state, [&] {
        target.clear();
        for (std::size_t i = 0; i < draws.size(); ++i) {
            if (draws[i].copy) {
                target.copy(*draws[i].copy, texture_of[i]);
                continue;
            }
            target.blend(draws[i].additive);
            target.draw(texture_of[i], draws[i].quads);
        }
        target.present();
    });
    if (!target.ok()) {
        state.SkipWithError("OpenGL refused a call");
    }
}

BENCHMARK(hud_ours)->Name("battle_hud/ours")->Apply(as_frames);
BENCHMARK(hud_bare)->Name("battle_hud/bare")->Apply(as_frames);

} // namespace
