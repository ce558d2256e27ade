#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// Text that is made only to be passed on at once (a converted name, a path, a line for the log) goes into a work
// buffer. Nobody frees one: the pool takes it back by itself a few frames later. A buffer stays valid until two
// further calls of RefreshWorkStringBuffer() have completed, which is two frames; whoever keeps the text longer
// copies it. Any thread may ask for one, but only the main thread's frames count, so a worker that holds a
// buffer across frames copies it too.

/// A block of text as a caller sees it. The capacity is in characters and is at least what was asked for, except
/// from the fallback ring. The first character is NUL whenever the capacity allows one.
template <class Char>
struct text_buffer_t {
    Char* data = nullptr;
    std::size_t capacity = 0;
};

[[nodiscard]] text_buffer_t<char16_t> GetWorkStringBuffer(std::size_t length);
[[nodiscard]] text_buffer_t<char> GetWorkNarrowBuffer(std::size_t length);
[[nodiscard]] text_buffer_t<char8_t> GetWorkUtf8Buffer(std::size_t length);

/// Takes back what is old enough and keeps the pool from growing. The main loop calls it before every frame.
void RefreshWorkStringBuffer();

/// Text made while messages are handled and text made during a frame come from different pools, so that a frame
/// does not take back what a message handler still holds.
enum class work_phase_t : std::int32_t { messages = 0, frame = 1 };
void SetWorkBufferPhase(work_phase_t phase);
[[nodiscard]] work_phase_t WorkBufferPhase();

/// Where the pool's blocks come from. allocate() may throw std::bad_alloc or give null.
class work_block_source_t {
public:
    virtual ~work_block_source_t() = default;
    virtual std::byte* allocate(std::uint32_t size) = 0;
    virtual void release(std::byte* block, std::uint32_t size) noexcept = 0;
};

/// The pool behind the functions above; there is one for the process. Blocks it cannot supply come from the
/// calling thread's fallback ring.
class work_buffer_pool_t {
public:
    /// Each thread has so many fallback buffers, used in turn.
    static constexpr std::size_t fallback_count = 16;
    static constexpr std::uint32_t fallback_size = 0x12000;
    /// Block sizes are multiples of this, so that a block serves later requests of a similar size.
    static constexpr std::uint32_t block_granule = 64;
    /// At most this many blocks of one generation go back to the free list, which is trimmed above this size.
    static constexpr std::size_t free_list_limit = 64;

    /// Without a source the blocks come from the heap.
    explicit work_buffer_pool_t(work_block_source_t* source = nullptr);
    ~work_buffer_pool_t();
    work_buffer_pool_t(const work_buffer_pool_t&) = delete;
    work_buffer_pool_t& operator=(const work_buffer_pool_t&) = delete;

    /// A block of at least `size` bytes, or a fallback buffer.
    [[nodiscard]] text_buffer_t<std::byte> take(std::uint32_t size) noexcept;
    void refresh();
    void set_phase(work_phase_t phase) { phase_ = phase; }
    [[nodiscard]] work_phase_t phase() const { return phase_; }

    /// The sizes of the blocks on the free list, smallest first.
    [[nodiscard]] std::vector<std::uint32_t> free_sizes() const;
    /// How often refresh() has taken the lock.
    [[nodiscard]] std::size_t refresh_locks() const { return refresh_locks_; }

private:
    using blocks_t = std::multimap<std::uint32_t, std::byte*>;

    /// The newest generation receives the blocks handed out now, the oldest is the next to be taken back.
    struct generations_t {
        std::array<blocks_t, 3> blocks; // newest, middle, oldest
        /// How many more refresh steps the pool needs; 0 when all three generations are empty.
        std::atomic<std::int32_t> age = 0;
    };

    text_buffer_t<std::byte> take_from_pool(std::uint32_t size);
    void age(generations_t& pool);
    void trim();
    void release(std::byte* block, std::uint32_t size) noexcept;
    void release_all(blocks_t& blocks) noexcept;
    void count_free() { free_count_ = free_.size(); }

    work_block_source_t* source_;
    mutable std::mutex lock_;
    blocks_t free_;
    /// A copy of free_.size() for the check that a refresh makes without the lock.
    std::atomic<std::size_t> free_count_ = 0;
    std::array<generations_t, 2> pools_;
    std::atomic<work_phase_t> phase_ = work_phase_t::frame;
    /// Decides which end of the free list the next trim takes from.
    std::int32_t trim_counter_ = 0;
    std::atomic<std::size_t> refresh_locks_ = 0;
};
