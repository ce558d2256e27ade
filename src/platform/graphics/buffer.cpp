/*
 * Holds the parts of the geometry buffers that copy contents in or give up the device's copy.
 */
#include "platform/graphics/buffer.h"

#include "platform/graphics/gl/geometry_store.h"

namespace gfx {
namespace {

os::bytes_t copy_of(os::byte_view_t bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

buffer_t::~buffer_t() {
    // The device's name for the copy is queued under the lock, not deleted here. A buffer without
    // a graveyard has nothing to hand over.
    if (graveyard_) {
        const std::lock_guard lock(graveyard_->mutex);
        graveyard_->names.push_back(name_);
    }
}

void buffer_t::assign(os::byte_view_t bytes) {
    bytes_.assign(bytes.begin(), bytes.end());
    // Without this mark a later draw would use the old copy.
    changed_ = true;
}

index_buffer_t::index_buffer_t(std::span<const std::uint16_t> indices)
    : buffer_t(copy_of(bytes_of(indices))), index_size_(sizeof(std::uint16_t)) {}

index_buffer_t::index_buffer_t(std::span<const std::uint32_t> indices)
    : buffer_t(copy_of(bytes_of(indices))), index_size_(sizeof(std::uint32_t)) {}

} // namespace gfx
