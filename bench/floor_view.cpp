/*
 * Compares the field's own drawing of a floor with a hand-written OpenGL renderer of the same
 * placements. Both open the device, build the same scene and apply the same camera. The first
 * loads field maps and runs their draw passes; the second reads matrices, light and ambient colour
 * back from the device, uploads each distinct mesh once, and then tests, positions and draws every
 * placement in each frame. Each reports its draws per frame, so a difference in time can be
 * weighed against a difference in draw count.
 */
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "floor_scenery.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "frames.h"
#include "platform/graphics/picture.h"
#include "platform/xfile/document.h"
#include "platform/xfile/hierarchy.h"
#include "shots.h"
#include "stratum/field_pieces.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The floor of `floor_scenery` from the battle's camera, against plain OpenGL that draws only the pieces whose box is
// not wholly outside the view.
namespace {

using namespace bench;
using namespace velmora::stratum;

/// The pieces as the game draws them: each a field map, drawn by the field's passes.
void view_ours(benchmark::State& state) {
    if (!open_device(state)) {
        return;
    }
    {
        // The scene and the field maps live in this block so that they are gone before the app is
        // released after it.
        scenery_t scenery;
        SFieldExtend settings;
        std::vector<std::shared_ptr<CFieldMap>> objects;
        load_field(scenery.floor(), settings, objects, {1, 2, 3, 4}, 1, u"D\\N");
        // Comes after the load, so the shared camera wins over whatever the settings held by then,
        // and both benchmarks look from the same place.
        scenery_t::set_view(settings);
        const auto frame = [&] {
            view(settings);
            D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            CFieldMap::Draw(nullptr, settings);
        };
        // The picture is taken from one extra frame before the timing starts, so neither the
        // read-back nor the file writing is measured.
        if (const auto folder = shots_folder()) {
            frame();
            write_shot(D3D_Device().render_target().read(), *folder / "floor_view.png");
        }
        std::uint64_t frames = 0;
        // Read after the optional screenshot frame, whose draws would otherwise be counted. The
        // counter is a running total, so the difference is divided by the frames: 1200 more draws
        // over 10 frames are reported as 120.
        const std::uint64_t draws_before = D3D_Device().submitted_draws();
        measure(state, [&] {
            frame();
            D3D_Device().finish();
            ++frames;
        });
        state.counters["draws"] = static_cast<double>(D3D_Device().submitted_draws() - draws_before) / frames;
        state.counters["pieces"] = static_cast<double>(objects.size());
        // Stays alive to the end of the block, and so is in force while the next line drops the
        // field maps.
        const layer_table_hold_t releasing;
        objects.clear();
    }
    D3DApp::Release();
}

// The memory layout that the vertex attributes in the upload describe by offset: eight floats in
// the order position, normal, picture coordinates. A member added here changes the stride by
// itself, but needs its own attribute to reach the shader.
struct bare_vertex_t {
    math::vec3_t position;
    math::vec3_t normal;
    math::vec2_t uv;
};

/// One piece's file in OpenGL: its vertices, and a range of indices and a texture for each material.
struct bare_mesh_t {
    struct part_t {
        // Counted in indices, not bytes; the draw call does the conversion.
        GLint first = 0;
        GLsizei count = 0;
        math::vec4_t diffuse;
        GLuint texture = 0;
    };
    GLuint vertex_array = 0;
    std::vector<part_t> parts;
    // Bounds in the mesh's own space, grown vertex by vertex during upload. One box serves every
    // placement, because the matrix given to the visibility test carries the placement.
    math::box_t box;
};

// The vertex shader takes depth from the 0 to w range of the device's matrices to OpenGL's -w to
// w: z = 0 becomes -w, and z = w stays w. It also negates y, which reverses the winding of
// triangles on the screen; the culling set up in the benchmark depends on that.
GLuint compile_bare_program() {
    // Lit by the device's first light and its ambient colour, as the pieces are.
    constexpr const char* vertex_source = R"(#version 330 core
        layout(location = 0) in vec3 position;
        layout(location = 1) in vec3 normal;
        layout(location = 2) in vec2 uv;
        uniform mat4 to_clip;
        uniform vec3 to_light;
        uniform vec4 light;
        uniform vec4 ambient;
        uniform vec4 diffuse;
        out vec4 v_color;
        out vec2 v_uv;
        void main() {
            vec4 clip = vec4(position, 1) * to_clip;
            gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
            v_color = clamp(diffuse * (ambient + light * max(dot(normal, to_light), 0.0)), 0.0, 1.0);
            v_uv = uv;
        })";
    constexpr const char* pixel_source = R"(#version 330 core
        uniform sampler2D picture;
        in vec4 v_color;
        in vec2 v_uv;
        out vec4 result;
        void main() { result = texture(picture, v_uv) * v_color; })";
    return bare_program(vertex_source, pixel_source);
}

// Sets the filter explicitly because just one level is uploaded. OpenGL's default minifying filter
// expects smaller levels too, and without them the texture would count as incomplete. The texture
// is left bound.
GLuint bare_texture(const gfx::image_t& picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 picture.pixels().data());
    return texture;
}

// Joins the index lists of all materials into one buffer and remembers where each starts. Ranges
// of 36 and 12 indices become parts with first 0 and count 36, then first 36 and count 12. The
// textures have to be in the map already, since they are looked up here and not loaded.
bare_mesh_t upload(const xfile::mesh_data_t& data, const std::map<std::string, GLuint>& textures) {
    bare_mesh_t mesh;
    std::vector<bare_vertex_t> vertices;
    for (const xfile::vertex_t& v : data.mesh.vertices) {
        vertices.push_back({v.position, v.normal, v.uv0});
        mesh.box.add(v.position);
    }
    std::vector<std::uint32_t> indices;
    for (const xfile::attribute_range_t& range : data.mesh.ranges) {
        const std::span<const std::uint32_t> faces = data.mesh.subset_indices(range.attribute);
        // The range's attribute number doubles as the index of its material; a number past the end
        // throws.
        const xfile::material_t& material = data.materials.at(range.attribute);
        // A material whose file isn't in the map, such as one that names no file, gets texture 0.
        const auto texture = textures.find(material.texture_file);
        mesh.parts.push_back({static_cast<GLint>(indices.size()),
                              static_cast<GLsizei>(faces.size()),
                              {material.diffuse.x, material.diffuse.y, material.diffuse.z, 1},
                              texture != textures.end() ? texture->second : 0});
        indices.insert(indices.end(), faces.begin(), faces.end());
    }
    glGenVertexArrays(1, &mesh.vertex_array);
    // Bound before the buffers because the vertex array records the index buffer and the attribute
    // pointers. Drawing then needs no more than binding the vertex array again.
    glBindVertexArray(mesh.vertex_array);
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(bare_vertex_t)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // With a vertex buffer bound, the last argument of the pointer call is a byte offset into that
    // buffer, hence the cast from a number.
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(bare_vertex_t),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(bare_vertex_t, position));
    attribute(1, 3, offsetof(bare_vertex_t, normal));
    attribute(2, 2, offsetof(bare_vertex_t, uv));
    return mesh;
}

/// Whether the box, put through the matrix, lies wholly outside one side of the view, where depth runs from 0 to w.
bool outside_view(const math::box_t& box, const math::matrix_t& to_clip) {
    std::array<math::vec4_t, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The three low bits of i choose between the far and near end of each axis. For i = 5,
        // binary 101, the corner is max x, min y, max z.
        const math::vec3_t corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                                  i & 4 ? box.max.z : box.min.z};
        corners[i] = transform(math::vec4_t{corner.x, corner.y, corner.z, 1}, to_clip);
    }
    // All eight corners must be beyond the same side. A box whose corners are beyond different
    // sides is kept, even if none of it shows, so the test can cost a needless draw but doesn't
    // drop a visible piece. Comparing with w instead of dividing by it keeps the test valid for
    // corners behind the camera: x = 3 with w = 2 is beyond the right side.
    const auto all = [&](auto outside) { return std::ranges::all_of(corners, outside); };
    return all([](const math::vec4_t& c) { return c.x < -c.w; }) ||
           all([](const math::vec4_t& c) { return c.x > c.w; }) ||
           all([](const math::vec4_t& c) { return c.y < -c.w; }) ||
           all([](const math::vec4_t& c) { return c.y > c.w; }) || all([](const math::vec4_t& c) { return c.z < 0; }) ||
           all([](const math::vec4_t& c) { return c.z > c.w; });
}

/// The same meshes at the same places in plain OpenGL, under the same camera, lens and light: the pieces whose box
/// is not wholly outside the view, one draw a material, into an off-screen buffer with a depth buffer.
void view_bare(benchmark::State& state) {
    // The device is opened here as well: it brings the OpenGL context, and the camera and light
    // are read from it.
    if (!open_device(state)) {
        return;
    }
    {
        scenery_t scenery;
        SFieldExtend settings;
        scenery_t::set_view(settings);
        view(settings);
        const gfx::device_t& device = D3D_Device();
        // Vectors are multiplied from the left, so the matrices read in the order they apply:
        // world to view, then view to clip.
        const math::matrix_t world_to_clip = device.transform(D3DTS_VIEW) * device.transform(D3DTS_PROJECTION);
        // With no light set, a default-constructed one stands in.
        const gfx::light_t light = device.light(0).value_or(gfx::light_t{});
        const gfx::color_value_t ambient = gfx::color_value_t::from(device.render_state(D3DRS_AMBIENT));

        std::map<std::string, GLuint> textures;
        std::map<std::u16string, bare_mesh_t> meshes;
        for (const placement_t& piece : scenery.placed()) {
            // A piece can be placed many times; its mesh is read and uploaded at the first
            // placement and shared by the others.
            if (meshes.contains(piece.name)) {
                continue;
            }
            const std::optional<os::bytes_t> bytes = LoadFile(CreateFileName(FILE_KIND::map_mesh, piece.name));
            const xfile::document_t document(*bytes);
            const xfile::mesh_data_t data = xfile::flatten(xfile::read_hierarchy(document));
            for (const xfile::material_t& material : data.materials) {
                // Textures are shared between meshes by file name, and are loaded before the
                // upload below, which needs their numbers.
                if (!material.texture_file.empty() && !textures.contains(material.texture_file)) {
                    const std::optional<os::bytes_t> picture =
                        LoadFile(u"mesh\\map\\D\\" + os::to_wide(material.texture_file, CP_UTF8));
                    textures[material.texture_file] = bare_texture(gfx::decode_image(*picture).value());
                }
            }
            meshes[piece.name] = upload(data, textures);
        }

        GLuint framebuffer = 0, color = 0, depth = 0;
        glGenFramebuffers(1, &framebuffer);
        // This framebuffer stays bound through all measured frames, so the loop never has to bind
        // it.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screen.width, screen.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth and stencil share one buffer, the same 24 and 8 bits that the device is opened
        // with.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, screen.width, screen.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glViewport(0, 0, screen.width, screen.height);

        const GLuint program = compile_bare_program();
        glUseProgram(program);
        const GLint to_clip = glGetUniformLocation(program, "to_clip");
        const GLint diffuse = glGetUniformLocation(program, "diffuse");
        // The light's direction is the way the light travels, while the shader wants the way
        // towards it. A light shining straight down, (0, -1, 0), becomes (0, 1, 0), and an upward
        // normal then gets the full light.
        glUniform3f(glGetUniformLocation(program, "to_light"), -light.direction.x, -light.direction.y,
                    -light.direction.z);
        glUniform4f(glGetUniformLocation(program, "light"), light.diffuse.r, light.diffuse.g, light.diffuse.b, 1);
        glUniform4f(glGetUniformLocation(program, "ambient"), ambient.r, ambient.g, ambient.b, 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Culling keeps OpenGL's defaults: back faces go, and counter-clockwise is the front.
        // Triangles wound clockwise, the Direct3D front, arrive counter-clockwise through the
        // shader's flip of y. Without that flip the wrong faces would vanish.
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);

        std::size_t draws = 0;
        std::size_t frames = 0;
        measure(state, [&] {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (const placement_t& piece : scenery.placed()) {
                const bare_mesh_t& mesh = meshes.at(piece.name);
                // Moves the mesh to its place and on to clip space in one matrix, which serves
                // both the box test and the shader.
                const math::matrix_t placed = math::matrix_t::translation(piece.at) * world_to_clip;
                if (outside_view(mesh.box, placed)) {
                    continue;
                }
                // Ours is stored row by row, and the shader multiplies the vector from the left as we do.
                glUniformMatrix4fv(to_clip, 1, GL_TRUE, &placed.m[0][0]);
                glBindVertexArray(mesh.vertex_array);
                for (const bare_mesh_t::part_t& part : mesh.parts) {
                    glUniform4f(diffuse, part.diffuse.x, part.diffuse.y, part.diffuse.z, part.diffuse.w);
                    glBindTexture(GL_TEXTURE_2D, part.texture);
                    // The offset is in bytes: a part that starts at index 36 begins 36 * 4 = 144
                    // bytes into the buffer.
                    glDrawElements(
                        GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<std::size_t>(part.first) * sizeof(std::uint32_t)));
                    ++draws;
                }
            }
            // Waits until the graphics work is complete, so that the measured frame includes it
            // and not just the queueing of commands.
            glFinish();
            ++frames;
        });
        // Skipped pieces add nothing, so this shows how much the box test saved.
        state.counters["draws"] = static_cast<double>(draws) / static_cast<double>(frames);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    D3DApp::Release();
}

BENCHMARK(view_ours)->Name("floor_view/ours")->Apply(as_frames);
BENCHMARK(view_bare)->Name("floor_view/bare")->Apply(as_frames);

} // namespace
