#pragma once

#include "platform/graphics/picture.h"
#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using shared_picture_t = std::shared_ptr<const gfx::picture_t>;

/// Decoded pictures by key, bounded in bytes. The least recently used leave first.
class image_cache_t {
public:
    explicit image_cache_t(std::size_t byte_limit) : limit_(byte_limit) {}

    /// An eighth of the machine's memory, from 128 to 512 MiB.
    [[nodiscard]] static std::size_t limit_for(std::uint64_t physical_memory);

    [[nodiscard]] shared_picture_t find(std::u16string_view key, double now);
    /// A picture above the limit empties the cache, and is kept all the same.
    void insert(std::u16string key, shared_picture_t picture, double now);
    void clear();

private:
    struct entry_t {
        std::u16string key;
        shared_picture_t picture;
        std::size_t bytes;
        double last_use;
    };

    std::vector<entry_t> entries_;
    std::size_t total_ = 0;
    std::size_t limit_;
};

/// A picture file that has been read: its bytes, or the cache's decoded picture.
class image_file_t {
public:
    explicit image_file_t(os::bytes_t bytes) : bytes_(std::move(bytes)) {}
    explicit image_file_t(shared_picture_t picture) : picture_(std::move(picture)) {}

    /// Null for a damaged file.
    [[nodiscard]] shared_picture_t decode() const;

private:
    os::bytes_t bytes_;
    shared_picture_t picture_;
};

/// Nothing, and a log line, for a file that cannot be read. It goes through the process's cache, unless the
/// player has switched that off or an image_cache_bypass_t lives.
[[nodiscard]] std::optional<image_file_t> D3D_ReadImageFile(std::u16string_view path);
void D3D_ClearImageCache();

/// While it lives, pictures are neither taken from the cache nor put into it.
class image_cache_bypass_t {
public:
    explicit image_cache_bypass_t(bool bypass = true);
    image_cache_bypass_t(const image_cache_bypass_t&) = delete;
    image_cache_bypass_t& operator=(const image_cache_bypass_t&) = delete;
    ~image_cache_bypass_t();

private:
    bool previous_;
};
