/*
 * Checks draws against the memory they bring and merges them into one indexed list. used_vertices
 * comes first, since batch_t::add relies on the range it returns. can_take must be asked before
 * add, because add overwrites the type and stride that the vertices already gathered have to
 * share.
 */
#include "platform/graphics/gl/draw_call.h"

#include <algorithm>
#include <limits>

namespace gfx {
namespace {

/// Past this a batch is sent, so that the graphics card has work while the game goes on drawing.
constexpr std::size_t batch_limit = 1 << 20;

D3DPRIMITIVETYPE list_type(D3DPRIMITIVETYPE type) {
    // Relies on the numeric order of D3DPRIMITIVETYPE, in which the three triangle kinds come
    // last.
    return type >= D3DPT_TRIANGLELIST ? D3DPT_TRIANGLELIST : type == D3DPT_POINTLIST ? type : D3DPT_LINELIST;
}

template <class Index>
vertex_range_t range_of(os::byte_view_t indices, std::size_t count) {
    // The count must be above 0, as the minmax of an empty range is undefined. used_vertices has
    // refused that case before it calls this.
    const auto [least, greatest] =
        std::ranges::minmax(std::span(reinterpret_cast<const Index*>(indices.data()), count));
    return {least, std::size_t{greatest} - least + 1};
}

} // namespace

std::optional<vertex_use_t> vertex_use(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST: return vertex_use_t{1, 0};
    case D3DPT_LINELIST: return vertex_use_t{2, 0};
    case D3DPT_LINESTRIP: return vertex_use_t{1, 1};
    case D3DPT_TRIANGLELIST: return vertex_use_t{3, 0};
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return vertex_use_t{1, 2};
    }
    return std::nullopt;
}

std::size_t draw_call_t::index_count() const {
    const auto use = vertex_use(type);
    // Four triangles of a strip take 1 * 4 + 2 = 6. An unknown kind gives 0, which used_vertices
    // refuses.
    return use ? use->each * primitives + use->extra : 0;
}

std::uint32_t draw_call_t::index(std::size_t position) const {
    switch (index_size) {
    case sizeof(std::uint16_t): return reinterpret_cast<const std::uint16_t*>(indices.data())[position];
    case sizeof(std::uint32_t): return reinterpret_cast<const std::uint32_t*>(indices.data())[position];
    default: return static_cast<std::uint32_t>(position);
    }
}

std::optional<vertex_range_t> used_vertices(const draw_call_t& call, std::uint32_t vertex_size) {
    constexpr std::size_t most_primitives = std::numeric_limits<std::int32_t>::max() / 3;
    const std::size_t count = call.index_count();
    // The limit on primitives is tested first, so a product that wrapped in index_count is never
    // relied on. Without indices the size is 0 and the last test cannot fail.
    if (call.primitives > most_primitives || count == 0 || vertex_size == 0 || call.stride < vertex_size ||
        count * call.index_size > call.indices.size()) {
        return std::nullopt;
    }
    vertex_range_t used{0, count};
    if (call.index_size != 0) {
        used = call.index_size == sizeof(std::uint16_t) ? range_of<std::uint16_t>(call.indices, count)
                                                        : range_of<std::uint32_t>(call.indices, count);
    }
    // The last vertex needs vertex_size bytes, not a whole stride: with first 2, count 3, stride
    // 32 and size 24, the end is 4 * 32 + 24 = 152.
    const std::size_t end = (used.first + used.count - 1) * call.stride + vertex_size;
    return end <= call.vertices.size() ? std::optional(used) : std::nullopt;
}

bool batch_t::can_take(const draw_call_t& call) const {
    // The size is tested before the draw goes in, so the last draw may carry a batch past the
    // limit.
    return empty() || (list_type(call.type) == type_ && call.stride == stride_ && vertices_.size() < batch_limit);
}

void batch_t::add(const draw_call_t& call, vertex_range_t used) {
    type_ = list_type(call.type);
    stride_ = call.stride;
    // Must be taken before the vertices are appended. It may wrap below zero, and adding it wraps
    // back: with 10 vertices gathered and a first of 50 it stands for -40, so index 52 becomes 12.
    const auto shift = static_cast<std::uint32_t>(vertices_.size() / stride_ - used.first);

    // The caller's last vertex need not be followed by its padding.
    const os::byte_view_t rest = call.vertices.subspan(used.first * stride_);
    const std::size_t new_size = vertices_.size() + used.count * stride_;
    vertices_.insert(vertices_.end(), rest.begin(), rest.begin() + std::min(rest.size(), used.count * stride_));
    vertices_.resize(new_size);

    // A primitive starts with the corner that colours it under flat shading, and keeps its turn.
    const auto append = [&](auto... positions) { (indices_.push_back(call.index(positions) + shift), ...); };
    for (std::size_t i = 0; i < call.primitives; ++i) {
        switch (call.type) {
        case D3DPT_POINTLIST: append(i); break;
        case D3DPT_LINELIST: append(2 * i, 2 * i + 1); break;
        case D3DPT_LINESTRIP: append(i, i + 1); break;
        case D3DPT_TRIANGLELIST: append(3 * i, 3 * i + 1, 3 * i + 2); break;
        // Odd triangles swap their last two corners to keep the winding: the first two are (0, 1,
        // 2) and (1, 3, 2).
        case D3DPT_TRIANGLESTRIP: append(i, i + 1 + i % 2, i + 2 - i % 2); break;
        case D3DPT_TRIANGLEFAN: append(i + 1, i + 2, 0); break;
        }
    }
}

void batch_t::clear() {
    vertices_.clear();
    indices_.clear();
}

} // namespace gfx
