/*
 * Draws either from a batch, streamed afresh into two buffers of the store's own, or straight from
 * the caller's buffers, whose OpenGL copies bind makes and refreshes on use. Both ways bind the
 * vertex array first, since it records the index buffer and the attributes, and the vertex buffer
 * before describe_vertices, since each attribute takes the buffer bound at that moment. names_
 * lists the OpenGL buffers the store still has to free.
 */
#include "platform/graphics/gl/geometry_store.h"

#include <epoxy/gl.h>

#include <utility>

namespace gfx {
namespace {

/// In the order of D3DPRIMITIVETYPE.
constexpr GLenum primitive_modes[] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                      GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

GLenum mode_of(D3DPRIMITIVETYPE type) {
    return primitive_modes[type - D3DPT_POINTLIST];
}

const void* as_pointer(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

/// Describes the vertices that start at an offset in the bound buffer.
void describe_vertices(const vertex_layout_t& layout, std::uint32_t stride, std::size_t start) {
    for (unsigned location = 0; location < attribute_count; ++location) {
        const auto& element = layout.elements[location];
        if (!element) {
            // The vertex array is shared by all draws, so an attribute left on by an earlier
            // layout would go on reading through its old pointer.
            glDisableVertexAttribArray(location);
            continue;
        }
        glEnableVertexAttribArray(location);
        const void* const offset = as_pointer(start + element->offset);
        if (element->type == D3DDECLTYPE_D3DCOLOR) {
            // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA restores the order,
            // and GL_TRUE scales 255 to 1.0.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        } else {
            glVertexAttribPointer(location, size_of(element->type) / sizeof(float), GL_FLOAT, GL_FALSE, stride, offset);
        }
    }
}

void stream(GLenum binding, GLuint name, os::byte_view_t bytes) {
    glBindBuffer(binding, name);
    glBufferData(binding, bytes.size(), bytes.data(), GL_STREAM_DRAW);
}

} // namespace

geometry_store_t::geometry_store_t() {
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &batch_vertices_);
    glGenBuffers(1, &batch_indices_);
    names_ = {batch_vertices_, batch_indices_};
    // OpenGL takes the last corner for flat shading by default, while batch_t::add puts the
    // colouring corner first.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
}

geometry_store_t::~geometry_store_t() {
    glDeleteVertexArrays(1, &vertex_array_);
    for (const GLuint name : names_) {
        glDeleteBuffers(1, &name);
    }
}

void geometry_store_t::draw(const batch_t& batch, const vertex_layout_t& layout) {
    glBindVertexArray(vertex_array_);
    stream(GL_ARRAY_BUFFER, batch_vertices_, batch.vertices());
    stream(GL_ELEMENT_ARRAY_BUFFER, batch_indices_, bytes_of(batch.indices()));
    describe_vertices(layout, batch.stride(), 0);
    // The batch must not be empty: the highest index is the vertex count less one, and the count
    // is a division by the stride.
    glDrawRangeElements(mode_of(batch.type()), 0, batch.vertices().size() / batch.stride() - 1, batch.indices().size(),
                        GL_UNSIGNED_INT, nullptr);
}

void geometry_store_t::draw(const draw_call_t& call, vertex_range_t used, const vertex_layout_t& layout) {
    glBindVertexArray(vertex_array_);
    bind(*call.vertex_buffer, GL_ARRAY_BUFFER);
    describe_vertices(layout, call.stride, call.vertices.data() - call.vertex_buffer->bytes().data());
    if (!call.index_buffer) {
        // The start within the buffer is already in the attribute offsets, so drawing begins at
        // vertex 0.
        glDrawArrays(mode_of(call.type), 0, call.index_count());
        return;
    }
    bind(*call.index_buffer, GL_ELEMENT_ARRAY_BUFFER);
    glDrawRangeElements(mode_of(call.type), used.first, used.first + used.count - 1, call.index_count(),
                        call.index_size == sizeof(std::uint16_t) ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                        as_pointer(call.indices.data() - call.index_buffer->bytes().data()));
}

void geometry_store_t::collect() {
    const std::lock_guard lock(graveyard_->mutex);
    for (const GLuint name : std::exchange(graveyard_->names, {})) {
        glDeleteBuffers(1, &name);
        // OpenGL may hand a freed number out again, so one left in names_ could make the
        // destructor delete a buffer twice or bind's record of a new one be lost.
        names_.erase(name);
    }
}

void geometry_store_t::bind(buffer_t& buffer, unsigned binding) {
    // The graveyard tells which store a buffer's name belongs to. A buffer that is new, or was
    // last used with another store, gets a name here and a full upload; a name from another store
    // stays in that store's names_ to be freed there.
    if (buffer.graveyard_ != graveyard_) {
        collect();
        glGenBuffers(1, &buffer.name_);
        names_.insert(buffer.name_);
        buffer.graveyard_ = graveyard_;
        buffer.changed_ = true;
    }
    glBindBuffer(binding, buffer.name_);
    // Reading the flag also clears it, so an unchanged buffer is uploaded once however often it is
    // drawn.
    if (std::exchange(buffer.changed_, false)) {
        glBufferData(binding, buffer.bytes_.size(), buffer.bytes_.data(), GL_DYNAMIC_DRAW);
    }
}

} // namespace gfx
