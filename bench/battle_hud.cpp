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
#include "interface/hud/cockpit.h"
#include "interface/hud/manual.h"
#include "interface/hud/radar.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// One frame of the HUD as OpenGL receives it: the quads of each draw, the size of the texture bound to it, whether it
// is filtered, and its blend; and the copies of the screen into a texture that the blurred backdrops draw from. The
// game's calls are watched through the library's function pointers for that one frame.

struct recorded_draw_t {
    math::extent_t texture;
    bool filtered = false;
    bool additive = false;
    std::vector<bench::quad_t> quads;
    /// A copy instead of a draw: from the screen into the texture, with the areas in OpenGL's own terms.
    std::optional<bench::screen_copy_t> copy;
};

struct recorder_t {
    std::map<GLuint, std::vector<std::byte>> buffers;
    GLuint array_buffer = 0;
    GLuint element_buffer = 0;
    GLint position_size = 0;
    GLsizei position_stride = 0;
    std::uintptr_t position_offset = 0;
    std::vector<recorded_draw_t> draws;
    std::size_t skipped = 0;
};

recorder_t* recording = nullptr;
PFNGLBINDBUFFERPROC real_bind_buffer;
PFNGLBUFFERDATAPROC real_buffer_data;
PFNGLVERTEXATTRIBPOINTERPROC real_attribute_pointer;
PFNGLDRAWRANGEELEMENTSPROC real_draw_range_elements;
PFNGLDRAWELEMENTSPROC real_draw_elements;
PFNGLDRAWARRAYSPROC real_draw_arrays;
PFNGLBLITFRAMEBUFFERPROC real_blit_framebuffer;

void GLAPIENTRY watch_bind_buffer(GLenum target, GLuint buffer) {
    if (target == GL_ARRAY_BUFFER) {
        recording->array_buffer = buffer;
    } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
        recording->element_buffer = buffer;
    }
    real_bind_buffer(target, buffer);
}

void GLAPIENTRY watch_buffer_data(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (data && (target == GL_ARRAY_BUFFER || target == GL_ELEMENT_ARRAY_BUFFER)) {
        const GLuint name = target == GL_ARRAY_BUFFER ? recording->array_buffer : recording->element_buffer;
        const auto* bytes = static_cast<const std::byte*>(data);
        recording->buffers[name].assign(bytes, bytes + size);
    }
    real_buffer_data(target, size, data, usage);
}

void GLAPIENTRY watch_attribute_pointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                        const void* pointer) {
    if (index == 0) {
        recording->position_size = type == GL_FLOAT ? size : 0;
        recording->position_stride = stride;
        recording->position_offset = reinterpret_cast<std::uintptr_t>(pointer);
    }
    real_attribute_pointer(index, size, type, normalized, stride, pointer);
}

/// The screen position of a vertex of the bound array buffer.
math::vec2_t position_of(std::uint32_t vertex) {
    const std::vector<std::byte>& bytes = recording->buffers[recording->array_buffer];
    const std::size_t at = recording->position_offset + std::size_t{vertex} * recording->position_stride;
    float xy[2] = {0, 0};
    if (recording->position_size >= 2 && at + sizeof xy <= bytes.size()) {
        std::memcpy(xy, bytes.data() + at, sizeof xy);
    }
    return {xy[0], xy[1]};
}

/// Each pair of triangles becomes the quad that bounds it, as the HUD draws its pictures and glyphs.
void record(GLenum mode, const std::vector<std::uint32_t>& vertices) {
    if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP) {
        ++recording->skipped;
        return;
    }
    recorded_draw_t draw;
    GLint unit = 0, texture = 0, destination = 0, sampler = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    if (texture != 0) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        draw.texture = {width, height};
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        GLint magnification = GL_NEAREST;
        if (sampler != 0) {
            glGetSamplerParameteriv(static_cast<GLuint>(sampler), GL_TEXTURE_MAG_FILTER, &magnification);
        }
        draw.filtered = magnification == GL_LINEAR;
    }
    glActiveTexture(static_cast<GLenum>(unit));
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    draw.additive = glIsEnabled(GL_BLEND) && destination == GL_ONE;

    const std::size_t step = mode == GL_TRIANGLES ? 6 : 4;
    for (std::size_t first = 0; first + step <= vertices.size(); first += step) {
        math::vec2_t low{1e9F, 1e9F}, high{-1e9F, -1e9F};
        for (std::size_t i = first; i < first + step; ++i) {
            const math::vec2_t p = position_of(vertices[i]);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        const math::point_t place{static_cast<int>(low.x), static_cast<int>(low.y)};
        const math::extent_t size{static_cast<int>(high.x - low.x + 0.5F), static_cast<int>(high.y - low.y + 0.5F)};
        draw.quads.push_back(corners(place, size, 0));
    }
    recording->draws.push_back(std::move(draw));
}

void record_indexed(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::vector<std::byte>& bytes = recording->buffers[recording->element_buffer];
    const std::size_t size = type == GL_UNSIGNED_SHORT ? 2 : 4;
    const auto at = reinterpret_cast<std::uintptr_t>(indices);
    std::vector<std::uint32_t> vertices;
    for (GLsizei i = 0; i < count && at + (i + 1) * size <= bytes.size(); ++i) {
        std::uint32_t index = 0;
        if (size == 2) {
            std::uint16_t half = 0;
            std::memcpy(&half, bytes.data() + at + i * size, size);
            index = half;
        } else {
            std::memcpy(&index, bytes.data() + at + i * size, size);
        }
        vertices.push_back(index);
    }
    record(mode, vertices);
}

void GLAPIENTRY watch_draw_range_elements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                          const void* indices) {
    record_indexed(mode, count, type, indices);
    real_draw_range_elements(mode, start, end, count, type, indices);
}

void GLAPIENTRY watch_draw_elements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    record_indexed(mode, count, type, indices);
    real_draw_elements(mode, count, type, indices);
}

void GLAPIENTRY watch_blit_framebuffer(GLint from_left, GLint from_top, GLint from_right, GLint from_bottom,
                                       GLint to_left, GLint to_top, GLint to_right, GLint to_bottom, GLbitfield mask,
                                       GLenum filter) {
    GLint texture = 0, width = 0, height = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    if (texture != 0) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        recorded_draw_t copy;
        copy.texture = {width, height};
        copy.filtered = filter == GL_LINEAR;
        copy.copy = bench::screen_copy_t{{from_left, from_top, from_right, from_bottom},
                                         {to_left, to_top, to_right, to_bottom},
                                         filter == GL_LINEAR};
        recording->draws.push_back(std::move(copy));
    } else {
        ++recording->skipped;
    }
    real_blit_framebuffer(from_left, from_top, from_right, from_bottom, to_left, to_top, to_right, to_bottom, mask,
                          filter);
}

void GLAPIENTRY watch_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    std::vector<std::uint32_t> vertices(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
        vertices[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(first + i);
    }
    record(mode, vertices);
    real_draw_arrays(mode, first, count);
}

/// The draws of one HUD frame. The pointers have been resolved by the frames before.
recorder_t record_frame(velmora::core::core_t& core) {
    recorder_t recorder;
    recording = &recorder;
    real_bind_buffer = std::exchange(epoxy_glBindBuffer, watch_bind_buffer);
    real_buffer_data = std::exchange(epoxy_glBufferData, watch_buffer_data);
    real_attribute_pointer = std::exchange(epoxy_glVertexAttribPointer, watch_attribute_pointer);
    real_draw_range_elements = std::exchange(epoxy_glDrawRangeElements, watch_draw_range_elements);
    real_draw_elements = std::exchange(epoxy_glDrawElements, watch_draw_elements);
    real_draw_arrays = std::exchange(epoxy_glDrawArrays, watch_draw_arrays);
    real_blit_framebuffer = std::exchange(epoxy_glBlitFramebuffer, watch_blit_framebuffer);
    draw_hud(core);
    D3D_Device().finish();
    epoxy_glBindBuffer = real_bind_buffer;
    epoxy_glBufferData = real_buffer_data;
    epoxy_glVertexAttribPointer = real_attribute_pointer;
    epoxy_glDrawRangeElements = real_draw_range_elements;
    epoxy_glDrawElements = real_draw_elements;
    epoxy_glDrawArrays = real_draw_arrays;
    epoxy_glBlitFramebuffer = real_blit_framebuffer;
    recording = nullptr;
    return recorder;
}

/// Made by the first half of the pair, or by the second when it runs alone.
std::vector<recorded_draw_t>& recorded_hud() {
    static std::vector<recorded_draw_t> draws;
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
    const recorder_t recorder = record_frame(cockpit.core());
    if (const char* folder = std::getenv("FOLGRIN_SHOTS"); folder && *folder) {
        cellar_floor()->shot((std::filesystem::path(folder) / "battle_hud.png").string());
    }
    D3D_Device().present();
    std::size_t quads = 0, copies = 0;
    for (const recorded_draw_t& draw : recorder.draws) {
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
    const std::vector<recorded_draw_t> draws = recorded_hud();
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
    for (const recorded_draw_t& draw : draws) {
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
