#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "cellar_floor.h"
#include "core/driver/container.h"
#include "device/d3d/app.h"
#include "frames.h"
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
#include <cstring>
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

// One frame as OpenGL receives it: each draw's triangles brought onto the screen (by the program's own matrix, or as
// they stand when they are already there), the size of the texture bound to it, whether it is filtered, and its
// blend. The game's calls are watched through the library's function pointers for that one frame.

struct recorded_draw_t {
    math::extent_t texture;
    bool filtered = false;
    bool blended = false;
    bool additive = false;
    /// Each triangle as a quad whose last corner repeats its second, so that the quad's second half is empty.
    std::vector<bench::quad_t> quads;
};

struct attribute_t {
    GLint size = 0;
    GLsizei stride = 0;
    std::uintptr_t offset = 0;
    GLuint buffer = 0;
};

struct recorder_t {
    std::map<GLuint, std::vector<std::byte>> buffers;
    GLuint array_buffer = 0;
    GLuint element_buffer = 0;
    GLuint program = 0;
    attribute_t position;
    attribute_t uv;
    std::vector<recorded_draw_t> draws;
    std::size_t triangles = 0;
    std::size_t skipped = 0;
};

recorder_t* recording = nullptr;
PFNGLBINDBUFFERPROC real_bind_buffer;
PFNGLBUFFERDATAPROC real_buffer_data;
PFNGLVERTEXATTRIBPOINTERPROC real_attribute_pointer;
PFNGLUSEPROGRAMPROC real_use_program;
PFNGLDRAWRANGEELEMENTSPROC real_draw_range_elements;
PFNGLDRAWELEMENTSPROC real_draw_elements;
PFNGLDRAWARRAYSPROC real_draw_arrays;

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
    // The position comes first and the first texture coordinates fifth.
    if (index == 0 || index == 4) {
        attribute_t& attribute = index == 0 ? recording->position : recording->uv;
        attribute = {type == GL_FLOAT ? size : 0, stride, reinterpret_cast<std::uintptr_t>(pointer),
                     recording->array_buffer};
    }
    real_attribute_pointer(index, size, type, normalized, stride, pointer);
}

void GLAPIENTRY watch_use_program(GLuint program) {
    recording->program = program;
    real_use_program(program);
}

/// What a buffer holds: as given in this frame, or read back once when the game drew it from an earlier one.
const std::vector<std::byte>& contents(GLuint buffer) {
    auto [found, added] = recording->buffers.try_emplace(buffer);
    if (added && buffer != 0) {
        real_bind_buffer(GL_COPY_READ_BUFFER, buffer);
        GLint size = 0;
        glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
        found->second.resize(static_cast<std::size_t>(std::max(size, 0)));
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, found->second.data());
        real_bind_buffer(GL_COPY_READ_BUFFER, 0);
    }
    return found->second;
}

/// Up to four floats of an attribute of a vertex; what is missing stays as given.
std::array<float, 4> read(const attribute_t& attribute, std::uint32_t vertex, std::array<float, 4> numbers) {
    const std::vector<std::byte>& bytes = contents(attribute.buffer);
    const std::size_t count = static_cast<std::size_t>(std::clamp(attribute.size, 0, 4));
    const std::size_t at = attribute.offset + std::size_t{vertex} * attribute.stride;
    if (count != 0 && at + count * sizeof(float) <= bytes.size()) {
        std::memcpy(numbers.data(), bytes.data() + at, count * sizeof(float));
    }
    return numbers;
}

/// Where the vertex lands on the screen, in pixels; nothing behind the eye.
std::optional<bench::vertex_t> on_screen(std::uint32_t vertex, const GLfloat* to_clip) {
    const std::array<float, 4> p = read(recording->position, vertex, {0, 0, 0, 1});
    const std::array<float, 4> uv = read(recording->uv, vertex, {0, 0, 0, 0});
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
    draw.blended = glIsEnabled(GL_BLEND);
    draw.additive = draw.blended && destination == GL_ONE;

    // A program without the matrix takes its positions on the screen as they stand.
    GLfloat matrix[16] = {};
    const GLint to_clip = glGetUniformLocation(recording->program, "u_to_clip");
    if (to_clip >= 0) {
        glGetUniformfv(recording->program, to_clip, matrix);
    }
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto first = on_screen(a, to_clip >= 0 ? matrix : nullptr);
        const auto second = on_screen(b, to_clip >= 0 ? matrix : nullptr);
        const auto third = on_screen(c, to_clip >= 0 ? matrix : nullptr);
        if (first && second && third) {
            draw.quads.push_back({*first, *second, *third, *second});
        }
    };
    if (mode == GL_TRIANGLES) {
        for (std::size_t i = 0; i + 3 <= vertices.size(); i += 3) {
            triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        }
    } else {
        for (std::size_t i = 0; i + 3 <= vertices.size(); ++i) {
            triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
        }
    }
    recording->triangles += draw.quads.size();
    recording->draws.push_back(std::move(draw));
}

void record_indexed(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::vector<std::byte>& bytes = contents(recording->element_buffer);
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

void GLAPIENTRY watch_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    std::vector<std::uint32_t> vertices(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
        vertices[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(first + i);
    }
    record(mode, vertices);
    real_draw_arrays(mode, first, count);
}

/// The draws of one frame.
recorder_t record_frame(const std::function<void()>& frame) {
    recorder_t recorder;
    recording = &recorder;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    recorder.program = static_cast<GLuint>(program);
    real_bind_buffer = std::exchange(epoxy_glBindBuffer, watch_bind_buffer);
    real_buffer_data = std::exchange(epoxy_glBufferData, watch_buffer_data);
    real_attribute_pointer = std::exchange(epoxy_glVertexAttribPointer, watch_attribute_pointer);
    real_use_program = std::exchange(epoxy_glUseProgram, watch_use_program);
    real_draw_range_elements = std::exchange(epoxy_glDrawRangeElements, watch_draw_range_elements);
    real_draw_elements = std::exchange(epoxy_glDrawElements, watch_draw_elements);
    real_draw_arrays = std::exchange(epoxy_glDrawArrays, watch_draw_arrays);
    frame();
    epoxy_glBindBuffer = real_bind_buffer;
    epoxy_glBufferData = real_buffer_data;
    epoxy_glVertexAttribPointer = real_attribute_pointer;
    epoxy_glUseProgram = real_use_program;
    epoxy_glDrawRangeElements = real_draw_range_elements;
    epoxy_glDrawElements = real_draw_elements;
    epoxy_glDrawArrays = real_draw_arrays;
    recording = nullptr;
    return recorder;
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
std::vector<recorded_draw_t>& recorded_frame() {
    static std::vector<recorded_draw_t> draws;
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
    const recorder_t recorder = record_frame(frame);
    if (const char* folder = std::getenv("FOLGRIN_SHOTS"); folder && *folder) {
        cellar_floor()->shot((std::filesystem::path(folder) / "stage_actors.png").string());
    }
    state.counters["draws"] = static_cast<double>(recorder.draws.size());
    state.counters["triangles"] = static_cast<double>(recorder.triangles);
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
    const std::vector<recorded_draw_t> draws = recorded_frame();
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
    for (const recorded_draw_t& draw : draws) {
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
