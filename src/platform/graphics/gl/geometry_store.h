#pragma once

#include "platform/graphics/gl/draw_call.h"
#include "platform/graphics/gl/pipeline.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace gfx {

/// Where a buffer leaves the name of its OpenGL copy when it goes, which may be on any thread.
struct buffer_graveyard_t {
    std::mutex mutex;
    std::vector<unsigned> names;
};

/// The OpenGL buffers of one device, and the draws from them. Its context must be current for every call.
class geometry_store_t {
public:
    geometry_store_t();
    geometry_store_t(const geometry_store_t&) = delete;
    geometry_store_t& operator=(const geometry_store_t&) = delete;
    ~geometry_store_t();

    void draw(const batch_t& batch, const vertex_layout_t& layout);
    /// For a call whose vertices, and indices if it has any, lie in buffers.
    void draw(const draw_call_t& call, vertex_range_t used, const vertex_layout_t& layout);

    /// Frees the copies of buffers that have gone.
    void collect();

private:
    void bind(buffer_t& buffer, unsigned binding);

    unsigned vertex_array_ = 0;
    unsigned batch_vertices_ = 0;
    unsigned batch_indices_ = 0;
    std::set<unsigned> names_;
    std::shared_ptr<buffer_graveyard_t> graveyard_ = std::make_shared<buffer_graveyard_t>();
};

} // namespace gfx
