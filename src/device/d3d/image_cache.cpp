/*
 * Reads picture files, keeping decoded pictures in one process-wide cache. D3D_ReadImageFile()
 * resolves the path, then either reads the file directly or goes through the cache, where a miss
 * reads, decodes and stores. Both ways end in an image_file_t, whose decode() returns the stored
 * picture or decodes the bytes.
 */
#include "device/d3d/image_cache.h"

#include "foundation/files/file_lookup.h"
#include "platform/os/clock.h"
#include "platform/os/machine.h"
#include "platform/os/unicode.h"
#include "settings/settings.h"

#include <algorithm>
#include <utility>

namespace {

bool cache_bypassed = false;

image_cache_t& process_cache() {
    static image_cache_t cache(image_cache_t::limit_for(os::memory_status().total_physical));
    return cache;
}

std::size_t byte_size(const gfx::picture_t& picture) {
    std::size_t bytes = 0;
    for (const gfx::image_t& image : picture.images) {
        bytes += image.pixels().size_bytes();
    }
    return bytes;
}

std::optional<image_file_t> read_uncached(std::u16string_view file) {
    auto bytes = LoadFileData(file);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return image_file_t(std::move(*bytes));
}

std::optional<image_file_t> D3D_GetCachedImage(std::u16string_view file) {
    // Lower case lets one entry serve a path in any case of its letters.
    std::u16string key = os::to_lower(file);
    if (shared_picture_t picture = process_cache().find(key, os::clock_seconds())) {
        return image_file_t(std::move(picture));
    }
    auto read = read_uncached(file);
    shared_picture_t picture = read ? read->decode() : nullptr;
    // A file that was read but does not decode is returned as bytes and not cached.
    if (!picture) {
        return read;
    }
    process_cache().insert(std::move(key), picture, os::clock_seconds());
    return image_file_t(std::move(picture));
}

} // namespace

std::size_t image_cache_t::limit_for(std::uint64_t physical_memory) {
    constexpr std::uint64_t mebibyte = 1 << 20;
    // 512 MiB of memory gives 64 MiB, raised to 128; 2 GiB gives 256; 8 GiB gives 1024, cut to
    // 512.
    return std::clamp(physical_memory / 8, 128 * mebibyte, 512 * mebibyte);
}

shared_picture_t image_cache_t::find(std::u16string_view key, double now) {
    const auto found = std::ranges::find(entries_, key, &entry_t::key);
    if (found == entries_.end()) {
        return nullptr;
    }
    found->last_use = now;
    return found->picture;
}

// The key is not looked up here, so call find() first, and the picture must not be null. total_
// has to stay the sum of the entries' bytes. With a limit of 128 MiB, a 200 MiB picture evicts
// everything and is stored; the next insertion evicts it.
void image_cache_t::insert(std::u16string key, shared_picture_t picture, double now) {
    const std::size_t bytes = byte_size(*picture);
    while (total_ + bytes > limit_ && !entries_.empty()) {
        const auto oldest = std::ranges::min_element(entries_, {}, &entry_t::last_use);
        total_ -= oldest->bytes;
        entries_.erase(oldest);
    }
    entries_.push_back({std::move(key), std::move(picture), bytes, now});
    total_ += bytes;
}

void image_cache_t::clear() {
    entries_.clear();
    total_ = 0;
}

shared_picture_t image_file_t::decode() const {
    if (picture_) {
        return picture_;
    }
    auto picture = gfx::decode_picture(bytes_);
    return picture ? std::make_shared<const gfx::picture_t>(std::move(*picture)) : nullptr;
}

std::optional<image_file_t> D3D_ReadImageFile(std::u16string_view path) {
    const std::u16string file = FindDataFile(path);
    return settings::graphics().image_cache && !cache_bypassed ? D3D_GetCachedImage(file) : read_uncached(file);
}

void D3D_ClearImageCache() {
    process_cache().clear();
}

image_cache_bypass_t::image_cache_bypass_t(bool bypass) : previous_(std::exchange(cache_bypassed, bypass)) {}

image_cache_bypass_t::~image_cache_bypass_t() {
    cache_bypassed = previous_;
}
