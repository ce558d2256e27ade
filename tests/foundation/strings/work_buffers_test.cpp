/*
 * A pool lends out temporary blocks and takes them back by age, so callers never return them. A
 * block taken in one generation stays valid for two refreshes and joins the free list on the
 * third. Frames and messages have separate generations, and the current phase decides which of
 * them age. Fake sources record or refuse allocations, which lets the tests follow reuse, trimming
 * to 64 free blocks, the per-thread fallback ring and use from several threads.
 */
#include "foundation/strings/work_buffers.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

/// Heap blocks, with a record of what was given back.
class recording_source_t final : public work_block_source_t {
public:
    std::byte* allocate(std::uint32_t size) override {
        allocated.push_back(size);
        return new std::byte[size];
    }
    void release(std::byte* block, std::uint32_t size) noexcept override {
        // Recorded so that tests can check which blocks were given up, and in what order.
        released.push_back(size);
        delete[] block;
    }

    std::vector<std::uint32_t> allocated;
    std::vector<std::uint32_t> released;
};

/// Blocks of the sizes asked, which nobody writes into.
class token_source_t final : public work_block_source_t {
public:
    std::byte* allocate(std::uint32_t size) override {
        allocated.push_back(size);
        // One real byte is enough, and it allows requests of almost 4 GiB to be tested.
        return new std::byte[1];
    }
    void release(std::byte* block, std::uint32_t) noexcept override { delete[] block; }

    std::vector<std::uint32_t> allocated;
};

class throwing_source_t final : public work_block_source_t {
public:
    // One of two ways to fail; the pool must treat this exception like the null pointer of the
    // next source.
    std::byte* allocate(std::uint32_t) override { throw std::bad_alloc(); }
    void release(std::byte*, std::uint32_t) noexcept override {}
};

class null_source_t final : public work_block_source_t {
public:
    std::byte* allocate(std::uint32_t) override { return nullptr; }
    void release(std::byte*, std::uint32_t) noexcept override {}
};

void refresh(work_buffer_pool_t& pool, int times) {
    for (int i = 0; i < times; ++i) {
        pool.refresh();
    }
}

} // namespace

TEST(WorkBuffers, SizesBlocksInStepsOfSixtyFourBytes) {
    token_source_t source;
    work_buffer_pool_t pool(&source);
    // The block is the next multiple of 64 strictly above the request, so 64 takes 128. For
    // 0xfffffff0 that would overflow 32 bits, so the capacity stays at 0xffffffc0.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 64}, {1, 64}, {63, 64}, {64, 128}, {100, 128}, {0xffffff80, 0xffffffc0}, {0xfffffff0, 0xffffffc0},
    };
    for (const auto& [request, block] : cases) {
        EXPECT_EQ(pool.take(request).capacity, block) << request;
    }
    // Without a refresh nothing becomes free, so each take has to allocate.
    EXPECT_EQ(source.allocated.size(), std::size(cases));
}

TEST(WorkBuffers, KeepABlockForTwoRefreshesAndTakeItBackOnTheThird) {
    recording_source_t source;
    work_buffer_pool_t pool(&source);
    const text_buffer_t<std::byte> first = pool.take(100);
    ASSERT_EQ(first.capacity, 128u);
    std::memset(first.data, 'x', first.capacity);

    refresh(pool, 2);
    EXPECT_THAT(pool.free_sizes(), IsEmpty());
    EXPECT_EQ(first.data[127], std::byte{'x'}) << "still the caller's";

    pool.refresh();
    EXPECT_THAT(pool.free_sizes(), ElementsAre(128u));
    // 120 also rounds up to 128, so the returned block fits and no second allocation is made.
    const text_buffer_t<std::byte> again = pool.take(120);
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(again.capacity, 128u);
    EXPECT_THAT(source.allocated, ElementsAre(128u));
    EXPECT_THAT(pool.free_sizes(), IsEmpty());
}

TEST(WorkBuffers, FramesDoNotAgeWhileMessagesAreHandled) {
    recording_source_t source;
    work_buffer_pool_t pool(&source);
    (void)pool.take(10);
    pool.set_phase(work_phase_t::messages);
    (void)pool.take(200);
    // In the message phase the 64-byte frame block keeps its age however often this runs.
    refresh(pool, 3);
    EXPECT_THAT(pool.free_sizes(), ElementsAre(256u)) << "only the message pool ages";

    pool.set_phase(work_phase_t::frame);
    // Now the frame block comes back as well and joins the 256 already free. Sizes are listed in
    // ascending order.
    refresh(pool, 3);
    EXPECT_THAT(pool.free_sizes(), ElementsAre(64u, 256u));
}

TEST(WorkBuffers, FreeTheLargestBlocksOfABigGeneration) {
    recording_source_t source;
    work_buffer_pool_t pool(&source);
    // Sizes run from 64 to 70 x 64, all in one generation. That is six above the limit of 64, so
    // the six largest are freed when it comes back.
    for (std::uint32_t i = 0; i < 70; ++i) {
        (void)pool.take(i * 64);
    }
    refresh(pool, 3);
    EXPECT_LE(pool.free_sizes().size(), 64u);
    EXPECT_EQ(pool.free_sizes().back(), 64u * 64);
    EXPECT_THAT(source.released, ElementsAre(65u * 64, 66u * 64, 67u * 64, 68u * 64, 69u * 64, 70u * 64));
}

TEST(WorkBuffers, TrimTheFreeListByOneBlockARefresh) {
    recording_source_t source;
    work_buffer_pool_t pool(&source);
    // Two pools of 40 blocks each, of sizes 64, 128, ... 80 x 64 all told.
    pool.set_phase(work_phase_t::messages);
    // Even values of i give the odd multiples of 64 and the next loop gives the even ones, so no
    // size occurs twice. Neither generation alone exceeds 64 blocks, which leaves the excess to
    // gradual trimming.
    for (std::uint32_t i = 0; i < 80; i += 2) {
        (void)pool.take(i * 64);
    }
    pool.set_phase(work_phase_t::frame);
    for (std::uint32_t i = 1; i < 80; i += 2) {
        (void)pool.take(i * 64);
    }

    refresh(pool, 3);
    EXPECT_EQ(pool.free_sizes().size(), 79u) << "the third refresh takes both back, then trims once";
    // With the first trim this makes 16 releases, just enough to bring 80 down to 64.
    refresh(pool, 15);
    EXPECT_LE(pool.free_sizes().size(), 64u);
    // Four smallest, one largest, then three smallest and one largest over and over.
    constexpr std::uint32_t smallest[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    constexpr std::uint32_t largest[] = {80, 79, 78};
    std::vector<std::uint32_t> expected;
    for (int s = 0, l = 0; expected.size() < 16;) {
        // Positions 4, 8 and 12 take from the large end, giving 1 2 3 4 80 5 6 7 79 8 9 10 78 11
        // 12 13, each times 64.
        const bool take_largest = expected.size() == 4 || expected.size() == 8 || expected.size() == 12;
        expected.push_back(64 * (take_largest ? largest[l++] : smallest[s++]));
    }
    EXPECT_THAT(source.released, ElementsAreArray(expected));

    // A refresh with nothing to age or trim must skip the lock.
    const std::size_t locks = pool.refresh_locks();
    refresh(pool, 2);
    EXPECT_EQ(pool.refresh_locks(), locks) << "idle pools and a short free list need no lock";
    EXPECT_EQ(source.released.size(), 16u);
}

TEST(WorkBuffers, FallBackOnTheThreadsRingWhenThePoolCannotSupply) {
    throwing_source_t out_of_memory;
    null_source_t no_block;
    for (work_block_source_t* source : std::initializer_list<work_block_source_t*>{&out_of_memory, &no_block}) {
        work_buffer_pool_t pool(source);
        // A thread of its own, whose ring starts afresh.
        std::vector<text_buffer_t<std::byte>> taken;
        // The ring belongs to the thread, so one used by earlier tests would start at another
        // position.
        std::thread([&] {
            for (int i = 0; i < 17; ++i) {
                taken.push_back(pool.take(10));
            }
        }).join();

        // Buffers 1, 2, ... 15, 0, 1.
        const std::byte* ring = taken[15].data;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            // The first take gets buffer 1, and the seventeenth gets it again. A caller may
            // therefore rely on a ring buffer only for the next 15 takes.
            EXPECT_EQ(taken[i].data, ring + (i + 1) % 16 * 0x12000) << i;
            EXPECT_EQ(taken[i].capacity, 0x12000u);
        }
        // Ring buffers are not pool blocks and must never enter the free list.
        EXPECT_THAT(pool.free_sizes(), IsEmpty());
    }
}

TEST(WorkBuffers, GiveTypedBuffersThatStartEmpty) {
    const text_buffer_t<char16_t> none = GetWorkStringBuffer(0);
    ASSERT_NE(none.data, nullptr);
    EXPECT_EQ(none.data[0], u'\0');
    // Capacity counts elements, so 64 bytes are 32 units of char16_t.
    EXPECT_GE(none.capacity, 32u) << "at least a 64-byte block";

    // Earlier tests may have left larger blocks free.
    const text_buffer_t<char16_t> wide = GetWorkStringBuffer(100);
    // Only a lower bound can be checked, because these functions share one pool across the tests.
    EXPECT_GE(wide.capacity, 128u) << "200 bytes take a block of 256";
    EXPECT_EQ(wide.capacity % 32, 0u);
    const text_buffer_t<char> narrow = GetWorkNarrowBuffer(100);
    EXPECT_GE(narrow.capacity, 128u);
    EXPECT_EQ(narrow.data[0], '\0');
    const text_buffer_t<char8_t> utf8 = GetWorkUtf8Buffer(64);
    // 64 bytes already need the next step, as a block is always larger than the request.
    EXPECT_GE(utf8.capacity, 128u);
    EXPECT_EQ(utf8.data[0], u8'\0');
    RefreshWorkStringBuffer();
}

TEST(WorkBuffers, ReuseTheirBlocksOnceFramesRepeat) {
    recording_source_t source;
    work_buffer_pool_t pool(&source);
    // Takes blocks of 64, 128, 128, 512 and 2048 bytes, then ends the generation.
    const auto frame = [&] {
        for (const std::uint32_t size : {10u, 100u, 100u, 500u, 2000u}) {
            (void)pool.take(size);
        }
        pool.refresh();
    };
    // Three frames' worth of blocks are out before the first comes back.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    const std::size_t allocated = source.allocated.size();
    // Three frames of five blocks. The first frame's blocks return at the third refresh, just in
    // time for the fourth frame.
    EXPECT_EQ(allocated, 15u);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_EQ(source.allocated.size(), allocated);
    // Fifteen blocks stay below the free list's limit, so none is trimmed.
    EXPECT_THAT(source.released, IsEmpty());
}

TEST(WorkBuffers, HandOutBlocksToOtherThreadsWhileFramesGoOn) {
    // The source is called under the pool's lock only.
    recording_source_t source;
    {
        work_buffer_pool_t pool(&source);
        std::atomic<bool> done = false;
        // Frames run as fast as they can here, so the workers cannot rely on keeping what they take.
        std::thread frames([&] {
            while (!done) {
                pool.refresh();
            }
        });
        std::vector<std::thread> workers;
        for (std::uint32_t worker = 0; worker < 4; ++worker) {
            // worker is captured by value, since the loop changes it while the thread runs.
            workers.emplace_back([&, worker] {
                for (std::uint32_t i = 0; i < 2000; ++i) {
                    // Only the capacity is checked. The memory is not touched, because refreshes
                    // may already have passed the block on.
                    EXPECT_GE(pool.take((i * 37 + worker) % 700).capacity, (i * 37 + worker) % 700);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        // Set after the workers are done, so that frames overlap all of their takes. The frame
        // thread is joined before this one refreshes the pool.
        done = true;
        frames.join();
        // All come back, and trimming brings the free list down to its limit.
        refresh(pool, 3);
        // Each refresh trims one block at most, so many may be needed; the bound keeps a pool that
        // never shrinks from hanging the test.
        for (int i = 0; i < 100'000 && pool.free_sizes().size() > 64; ++i) {
            pool.refresh();
        }
        EXPECT_LE(pool.free_sizes().size(), 64u);
    }
    // The inner scope has destroyed the pool by now, which gave back the rest. The source is
    // declared outside because it has to outlive the pool.
    EXPECT_EQ(source.released.size(), source.allocated.size()) << "every block freed once";
}
