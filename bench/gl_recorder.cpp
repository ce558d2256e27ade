/*
 * Swaps epoxy's OpenGL function pointers for watchers while one frame runs, and turns the calls
 * into a list of draws. The watchers for buffers, attributes and programs keep track of state in
 * one shared recorder; those for draws look up that state, have the caller's shaper fill in the
 * quads and append the result. Each watcher ends by calling the real function with the same
 * arguments, so the frame is still drawn. The recorder exists only during `record_gl_frame`, and
 * the three `recorded_` functions read from it, so they work only from inside a shaper.
 */
#include "gl_recorder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace bench {
namespace {

// Where one vertex attribute lies in its buffer. A size of zero means there are no floats to read,
// and `read` then leaves the given numbers alone.
struct attribute_t {
    GLint size = 0;
    GLsizei stride = 0;
    std::uintptr_t offset = 0;
    GLuint buffer = 0;
};

// What is known of the frame so far. Buffer bindings and attributes start empty and are learned
// from the frame's own calls, so a frame has to bind its buffers and set its pointers before the
// draws that use them.
struct recorder_t {
    const gl_shaper_t* shape = nullptr;
    std::map<GLuint, std::vector<std::byte>> buffers;
    GLuint array_buffer = 0;
    GLuint element_buffer = 0;
    GLuint program = 0;
    attribute_t position;
    attribute_t uv;
    gl_frame_t frame;
};

// The watchers use this without a test, so it must be set before the first pointer is swapped and
// cleared only after the last is back.
recorder_t* recording = nullptr;
// The functions as they were before the swap. The code here also calls `real_bind_buffer`
// directly, so that its own binding does not pass through the watcher.
PFNGLBINDBUFFERPROC real_bind_buffer;
PFNGLBUFFERDATAPROC real_buffer_data;
PFNGLVERTEXATTRIBPOINTERPROC real_attribute_pointer;
PFNGLUSEPROGRAMPROC real_use_program;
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
        // `glBufferData` names a target and not a buffer, so the buffer is the one last seen bound
        // to that target.
        const GLuint name = target == GL_ARRAY_BUFFER ? recording->array_buffer : recording->element_buffer;
        const auto* bytes = static_cast<const std::byte*>(data);
        // Copied, because OpenGL lets the caller free or reuse its memory as soon as the call
        // returns. A later upload to the same buffer replaces these bytes.
        recording->buffers[name].assign(bytes, bytes + size);
    }
    real_buffer_data(target, size, data, usage);
}

void GLAPIENTRY watch_attribute_pointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                        const void* pointer) {
    // The position comes first and the first texture coordinates fifth.
    if (index == 0 || index == 4) {
        attribute_t& attribute = index == 0 ? recording->position : recording->uv;
        // With a buffer bound, the pointer is a byte offset into it. OpenGL ties the attribute to
        // the buffer bound at this call, and a later `glBindBuffer` does not change that, so the
        // name is kept here too. Other types than floats get size zero.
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
    // `added` is true only the first time a buffer is asked for, so the slow read back happens at
    // most once. Buffer 0 is no buffer and keeps an empty entry, which makes every read from it
    // fall outside.
    if (added && buffer != 0) {
        // Bound to the copy target, since binding it as the array or element buffer would disturb
        // the state that the coming draw depends on.
        real_bind_buffer(GL_COPY_READ_BUFFER, buffer);
        GLint size = 0;
        glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
        found->second.resize(static_cast<std::size_t>(std::max(size, 0)));
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, found->second.data());
        real_bind_buffer(GL_COPY_READ_BUFFER, 0);
    }
    return found->second;
}

std::array<float, 4> read(const attribute_t& attribute, std::uint32_t vertex, std::array<float, 4> numbers) {
    const std::vector<std::byte>& bytes = contents(attribute.buffer);
    const std::size_t count = static_cast<std::size_t>(std::clamp(attribute.size, 0, 4));
    // With offset 12, stride 20 and vertex 3 this is byte 72, and two floats need the buffer to
    // hold at least 80 bytes. If it is shorter, nothing is copied and the given numbers are
    // returned whole.
    const std::size_t at = attribute.offset + std::size_t{vertex} * attribute.stride;
    if (count != 0 && at + count * sizeof(float) <= bytes.size()) {
        std::memcpy(numbers.data(), bytes.data() + at, count * sizeof(float));
    }
    return numbers;
}

/// The texture on the first unit, its filter and the blend, as the draw finds them.
void read_state(gl_draw_t& draw) {
    GLint unit = 0, texture = 0, destination = 0, sampler = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    // The texture and sampler queries below answer for the active unit, so the first one is made
    // active and the frame's own choice is put back afterwards.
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
    // The destination factor alone tells the two blends apart: `GL_ONE` keeps all of what is there
    // and adds to it. With blending off the factor has no effect, so neither flag is set.
    draw.additive = draw.blended && destination == GL_ONE;
}

void record(GLenum mode, const std::vector<std::uint32_t>& vertices) {
    // Other primitives are only counted. The shaper is not called for them, but the watcher still
    // passes the draw on.
    if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP) {
        ++recording->frame.skipped;
        return;
    }
    gl_draw_t draw;
    // Read before the shaper runs, so that it is handed a draw whose texture size, filter and
    // blend are already filled in.
    read_state(draw);
    (*recording->shape)(mode, vertices, draw);
    recording->frame.draws.push_back(std::move(draw));
}

void record_indexed(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::vector<std::byte>& bytes = contents(recording->element_buffer);
    const std::size_t size = type == GL_UNSIGNED_SHORT ? 2 : 4;
    const auto at = reinterpret_cast<std::uintptr_t>(indices);
    std::vector<std::uint32_t> vertices;
    // Stops at the first index that would reach past the buffer's end. Six short indices from
    // offset 12 need 24 bytes; if the buffer holds 20, only the first four are taken.
    for (GLsizei i = 0; i < count && at + (i + 1) * size <= bytes.size(); ++i) {
        std::uint32_t index = 0;
        if (size == 2) {
            std::uint16_t half = 0;
            // Copied out byte by byte, since the offset need not be aligned for the index type.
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
    // A draw without indices is given the indices it implies: first 4 and count 4 become 4, 5, 6,
    // 7. The shaper then sees one form for both kinds of draw.
    std::vector<std::uint32_t> vertices(static_cast<std::size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
        vertices[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(first + i);
    }
    record(mode, vertices);
    real_draw_arrays(mode, first, count);
}

void GLAPIENTRY watch_blit_framebuffer(GLint from_left, GLint from_top, GLint from_right, GLint from_bottom,
                                       GLint to_left, GLint to_top, GLint to_right, GLint to_bottom, GLbitfield mask,
                                       GLenum filter) {
    GLint texture = 0, width = 0, height = 0;
    // The draw framebuffer is where the blit writes, so its attachment is the texture that
    // receives the copy. Zero means there is none, and the blit is counted as skipped.
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    if (texture != 0) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // The size can only be asked of a bound texture, so the target is bound for a moment and
        // the frame's own binding restored.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        gl_draw_t copy;
        copy.texture = {width, height};
        copy.filtered = filter == GL_LINEAR;
        copy.copy = screen_copy_t{{from_left, from_top, from_right, from_bottom},
                                  {to_left, to_top, to_right, to_bottom},
                                  filter == GL_LINEAR};
        recording->frame.draws.push_back(std::move(copy));
    } else {
        ++recording->frame.skipped;
    }
    real_blit_framebuffer(from_left, from_top, from_right, from_bottom, to_left, to_top, to_right, to_bottom, mask,
                          filter);
}

} // namespace

gl_frame_t record_gl_frame(const std::function<void()>& frame, const gl_shaper_t& shape, bool copies) {
    recorder_t recorder;
    recorder.shape = &shape;
    recording = &recorder;
    // The frame may go on with a program that was made current earlier and never call
    // `glUseProgram`, so the recorder starts with the current one.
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
    // Without `copies` the blits go straight to OpenGL, and are neither recorded nor counted as
    // skipped.
    if (copies) {
        real_blit_framebuffer = std::exchange(epoxy_glBlitFramebuffer, watch_blit_framebuffer);
    }
    frame();
    epoxy_glBindBuffer = real_bind_buffer;
    epoxy_glBufferData = real_buffer_data;
    epoxy_glVertexAttribPointer = real_attribute_pointer;
    epoxy_glUseProgram = real_use_program;
    epoxy_glDrawRangeElements = real_draw_range_elements;
    epoxy_glDrawElements = real_draw_elements;
    epoxy_glDrawArrays = real_draw_arrays;
    if (copies) {
        epoxy_glBlitFramebuffer = real_blit_framebuffer;
    }
    recording = nullptr;
    // A member of a local is not moved on return by itself, so the move saves copying all the
    // draws.
    return std::move(recorder.frame);
}

// A position of three floats given {0, 0, 0, 1} comes back with its own x, y and z and the given 1
// last.
std::array<float, 4> recorded_position(std::uint32_t vertex, std::array<float, 4> given) {
    return read(recording->position, vertex, given);
}

std::array<float, 4> recorded_uv(std::uint32_t vertex, std::array<float, 4> given) {
    return read(recording->uv, vertex, given);
}

GLuint recorded_program() {
    return recording->program;
}

} // namespace bench
