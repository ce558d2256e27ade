#include "foundation/strings/work_buffers.h"

#include "foundation/system/log.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

namespace {

constexpr std::size_t largest_request = 0x7fffffff;
constexpr std::uint32_t largest_block = 0xffffffc0;
constexpr std::int32_t generation_count = 3;
/// The trim takes the smallest block this many times in a row, then the largest once.
constexpr std::int32_t smallest_trims = 4;

class heap_source_t final : public work_block_source_t {
public:
    std::byte* allocate(std::uint32_t size) override { return new std::byte[size]; }
    void release(std::byte* block, std::uint32_t) noexcept override { delete[] block; }
};

heap_source_t heap_source;

/// Serves when the pool cannot: out of memory, or after the pool is gone at exit.
class fallback_ring_t {
public:
    text_buffer_t<std::byte> next() noexcept {
        index_ = (index_ + 1) % work_buffer_pool_t::fallback_count;
        return {buffers_[index_].data(), work_buffer_pool_t::fallback_size};
    }

private:
    alignas(work_buffer_pool_t::block_granule) std::array<std::array<std::byte, work_buffer_pool_t::fallback_size>,
                                                          work_buffer_pool_t::fallback_count> buffers_{};
    std::uint32_t index_ = 0;
};

thread_local fallback_ring_t fallback_ring;

/// The block size for a request: the next multiple of the granule above it, so at least one byte more.
std::uint32_t block_size_for(std::uint32_t size) {
    const std::uint64_t padded = std::uint64_t{size} + work_buffer_pool_t::block_granule;
    if (padded > std::numeric_limits<std::uint32_t>::max()) {
        return largest_block;
    }
    return static_cast<std::uint32_t>(padded) & ~(work_buffer_pool_t::block_granule - 1);
}

std::atomic<bool> pool_gone = false;

/// Made on first use and kept to the end: whatever runs at exit after it is gone gets fallback buffers.
struct process_pool_t {
    work_buffer_pool_t pool;
    ~process_pool_t() { pool_gone = true; }
};

work_buffer_pool_t* process_pool() {
    static process_pool_t instance;
    return pool_gone ? nullptr : &instance.pool;
}

text_buffer_t<std::byte> take_block(std::size_t bytes) {
    work_buffer_pool_t* pool = process_pool();
    return pool ? pool->take(static_cast<std::uint32_t>(bytes)) : fallback_ring.next();
}

template <class Char>
text_buffer_t<Char> typed(text_buffer_t<std::byte> block) {
    const text_buffer_t<Char> buffer{reinterpret_cast<Char*>(block.data), block.capacity / sizeof(Char)};
    if (buffer.capacity > 0) {
        buffer.data[0] = Char();
    }
    return buffer;
}

template <class Char>
text_buffer_t<Char> work_buffer(std::size_t length) {
    return typed<Char>(take_block(std::min(length, largest_request) * sizeof(Char)));
}

} // namespace

work_buffer_pool_t::work_buffer_pool_t(work_block_source_t* source) : source_(source ? source : &heap_source) {}

work_buffer_pool_t::~work_buffer_pool_t() {
    for (generations_t& pool : pools_) {
        for (blocks_t& generation : pool.blocks) {
            release_all(generation);
        }
    }
    release_all(free_);
}

text_buffer_t<std::byte> work_buffer_pool_t::take(std::uint32_t size) noexcept {
    text_buffer_t<std::byte> block;
    try {
        block = take_from_pool(size);
    } catch (...) {
        block = {};
    }
    return block.data ? block : fallback_ring.next();
}

text_buffer_t<std::byte> work_buffer_pool_t::take_from_pool(std::uint32_t size) {
    const std::scoped_lock hold(lock_);
    generations_t& pool = pools_[phase_ == work_phase_t::messages ? 0 : 1];
    blocks_t& newest = pool.blocks[0];
    blocks_t::iterator taken;
    if (const auto free = free_.lower_bound(size); free != free_.end()) {
        taken = newest.insert(free_.extract(free));
        count_free();
    } else {
        const std::uint32_t block_size = block_size_for(size);
        std::byte* block = source_->allocate(block_size);
        if (!block) {
            return {};
        }
        try {
            taken = newest.emplace(block_size, block);
        } catch (...) {
            release(block, block_size);
            throw;
        }
    }
    pool.age = generation_count;
    return {taken->second, taken->first};
}

void work_buffer_pool_t::age(generations_t& pool) {
    if (pool.age == 0) {
        return;
    }
    --pool.age;
    blocks_t& oldest = pool.blocks[2];
    if (oldest.size() < free_list_limit) {
        free_.merge(oldest);
    } else {
        for (std::size_t kept = 0; kept < free_list_limit; ++kept) {
            free_.insert(oldest.extract(oldest.begin()));
        }
        release_all(oldest);
    }
    count_free();
    std::ranges::rotate(pool.blocks, pool.blocks.begin() + 2);
}

void work_buffer_pool_t::trim() {
    if (free_.size() <= free_list_limit) {
        return;
    }
    auto node = free_.extract(trim_counter_ < smallest_trims ? free_.begin() : std::prev(free_.end()));
    trim_counter_ = trim_counter_ < smallest_trims ? trim_counter_ + 1 : 1;
    count_free();
    release(node.mapped(), node.key());
}

void work_buffer_pool_t::refresh() {
    generations_t& messages = pools_[0];
    generations_t& frame = pools_[1];
    try {
        std::unique_lock<std::mutex> hold(lock_, std::defer_lock);
        if (frame.age != 0 && phase_ == work_phase_t::frame) {
            hold.lock();
            age(frame);
            age(messages);
        } else if (messages.age != 0) {
            hold.lock();
            age(messages);
        } else if (free_count_ <= free_list_limit) {
            return;
        } else {
            hold.lock();
        }
        ++refresh_locks_;
        trim();
    } catch (const std::exception& exception) {
        DebugPrintW(u"RefreshWorkStringBuffer: %S", exception.what());
    } catch (...) {
        if (debug_output_flag()) {
            WriteLogLine(u"RefreshWorkStringBuffer: exception.");
        }
    }
}

std::vector<std::uint32_t> work_buffer_pool_t::free_sizes() const {
    const std::scoped_lock hold(lock_);
    std::vector<std::uint32_t> sizes;
    for (const auto& [size, block] : free_) {
        sizes.push_back(size);
    }
    return sizes;
}

void work_buffer_pool_t::release(std::byte* block, std::uint32_t size) noexcept {
    source_->release(block, size);
}

void work_buffer_pool_t::release_all(blocks_t& blocks) noexcept {
    for (const auto& [size, block] : blocks) {
        release(block, size);
    }
    blocks.clear();
}

text_buffer_t<char16_t> GetWorkStringBuffer(std::size_t length) {
    return work_buffer<char16_t>(length);
}

text_buffer_t<char> GetWorkNarrowBuffer(std::size_t length) {
    return work_buffer<char>(length);
}

text_buffer_t<char8_t> GetWorkUtf8Buffer(std::size_t length) {
    return work_buffer<char8_t>(length);
}

void RefreshWorkStringBuffer() {
    if (work_buffer_pool_t* pool = process_pool()) {
        pool->refresh();
    }
}

void SetWorkBufferPhase(work_phase_t phase) {
    if (work_buffer_pool_t* pool = process_pool()) {
        pool->set_phase(phase);
    }
}

work_phase_t WorkBufferPhase() {
    const work_buffer_pool_t* pool = process_pool();
    return pool ? pool->phase() : work_phase_t::frame;
}
