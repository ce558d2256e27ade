#pragma once

#include "platform/graphics/buffer.h"
#include "platform/graphics/states.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gfx {

/// The geometry of one draw, in memory that stays the caller's.
struct draw_call_t {
    D3DPRIMITIVETYPE type;
    std::size_t primitives;
    /// From the vertex with index 0 on.
    os::byte_view_t vertices;
    std::uint32_t stride;
    /// From the first index on. A size of 0 takes the vertices in order.
    os::byte_view_t indices;
    std::size_t index_size = 0;
    /// The buffers in which these lie, if any.
    vertex_buffer_t* vertex_buffer = nullptr;
    index_buffer_t* index_buffer = nullptr;

    /// How many indices, or vertices in order, the primitives take.
    [[nodiscard]] std::size_t index_count() const;
    [[nodiscard]] std::uint32_t index(std::size_t position) const;
};

struct vertex_range_t {
    std::size_t first = 0;
    std::size_t count = 0;
};

/// The vertices that a draw of at least one primitive uses. Nothing when it would read past its memory.
[[nodiscard]] std::optional<vertex_range_t> used_vertices(const draw_call_t& call, std::uint32_t vertex_size);

/// Draws gathered into one list of points, lines or triangles.
class batch_t {
public:
    [[nodiscard]] bool empty() const { return indices_.empty(); }
    [[nodiscard]] bool can_take(const draw_call_t& call) const;
    void add(const draw_call_t& call, vertex_range_t used);
    void clear();

    [[nodiscard]] D3DPRIMITIVETYPE type() const { return type_; }
    [[nodiscard]] std::uint32_t stride() const { return stride_; }
    [[nodiscard]] os::byte_view_t vertices() const { return vertices_; }
    [[nodiscard]] std::span<const std::uint32_t> indices() const { return indices_; }

private:
    D3DPRIMITIVETYPE type_ = D3DPT_TRIANGLELIST;
    std::uint32_t stride_ = 0;
    os::bytes_t vertices_;
    std::vector<std::uint32_t> indices_;
};

/// How a kind of primitive uses vertices: n of them take `each * n + extra`. Nothing for an unknown kind.
struct vertex_use_t {
    std::size_t each;
    std::size_t extra;
};
[[nodiscard]] std::optional<vertex_use_t> vertex_use(D3DPRIMITIVETYPE type);

} // namespace gfx
