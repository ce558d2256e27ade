#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace gfx {

struct buffer_graveyard_t;

/// Geometry that is drawn more than once. It needs no device: it lives in main memory, and is copied to the graphics
/// card when it is first drawn after a change. Any thread may edit a buffer that is not being drawn.
class buffer_t {
public:
    buffer_t(const buffer_t&) = delete;
    buffer_t& operator=(const buffer_t&) = delete;

    [[nodiscard]] os::byte_view_t bytes() const { return bytes_; }

    /// The contents for changing. Call it again for changes made after a draw.
    template <class T = std::uint8_t>
    requires std::is_trivially_copyable_v<T>
    [[nodiscard]] std::span<T> edit() {
        changed_ = true;
        return {reinterpret_cast<T*>(bytes_.data()), bytes_.size() / sizeof(T)};
    }

    /// Replaces the contents, whatever their size.
    void assign(os::byte_view_t bytes);

protected:
    explicit buffer_t(os::bytes_t bytes) : bytes_(std::move(bytes)) {}
    ~buffer_t();

private:
    friend class geometry_store_t;

    os::bytes_t bytes_;
    bool changed_ = true;
    /// Of the device that holds the copy.
    std::shared_ptr<buffer_graveyard_t> graveyard_;
    unsigned name_ = 0;
};

/// The memory of an array or vector of vertices or indices.
template <class Items>
[[nodiscard]] os::byte_view_t bytes_of(const Items& items) {
    const std::span view(items);
    return {reinterpret_cast<const std::uint8_t*>(view.data()), view.size_bytes()};
}

class vertex_buffer_t : public buffer_t {
public:
    explicit vertex_buffer_t(std::size_t byte_count) : buffer_t(os::bytes_t(byte_count)) {}
    explicit vertex_buffer_t(os::byte_view_t vertices) : buffer_t({vertices.begin(), vertices.end()}) {}
};

class index_buffer_t : public buffer_t {
public:
    explicit index_buffer_t(std::span<const std::uint16_t> indices);
    explicit index_buffer_t(std::span<const std::uint32_t> indices);

    /// 2 or 4 bytes.
    [[nodiscard]] std::size_t index_size() const { return index_size_; }

private:
    std::size_t index_size_;
};

} // namespace gfx
