/*
 * Makes many damaged variants of one valid input and runs a reader on each, first cut at every
 * length, then with repeatable random changes. Every variant goes through one check, which clears
 * a shared flag, runs the reader and looks whether it threw or the flag was raised. An allocator
 * hook raises the flag; without AddressSanitizer there is no hook and it stays false.
 */
#include "support/damage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <string>

#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace test {
namespace {

constexpr std::size_t huge_allocation = std::size_t{128} << 20;

// Atomic because the hook runs on whichever thread allocates.
std::atomic<bool> saw_huge_allocation;

void watch_allocations() {
#ifdef __SANITIZE_ADDRESS__
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t size) {
            if (size > huge_allocation) {
                saw_huge_allocation = true;
            }
        },
        [](const volatile void*) {});
#endif
    saw_huge_allocation = false;
}

/// Flips a bit, replaces a byte, or plants a value that tends to break counts and offsets.
void corrupt(os::bytes_t& bytes, std::mt19937& random) {
    constexpr std::array<std::uint32_t, 7> awkward{0, 1, 0xffff, 0x10000000, 0x7fffffff, 0x80000000, 0xffffffff};
    // Needs at least one byte, or the remainder would divide by zero.
    const std::size_t position = random() % bytes.size();
    switch (random() % 4) {
    case 0: bytes[position] ^= static_cast<std::uint8_t>(1 << random() % 8); break;
    case 1: bytes[position] = static_cast<std::uint8_t>(random()); break;
    default:
        // About half of the values start on a multiple of four: position 7 gives 4. The low byte
        // goes first, and bytes past the end are dropped.
        const std::size_t start = random() % 2 ? position : position / 4 * 4;
        const std::uint32_t value = awkward[random() % awkward.size()];
        for (std::size_t i = 0; i < 4 && start + i < bytes.size(); ++i) {
            bytes[start + i] = static_cast<std::uint8_t>(value >> 8 * i);
        }
    }
}

void feed(const os::bytes_t& bytes, const std::function<void(os::byte_view_t)>& read, const std::string& variant) {
    SCOPED_TRACE(variant);
    watch_allocations();
    EXPECT_NO_THROW(read(bytes));
    EXPECT_FALSE(saw_huge_allocation) << "a damaged file made the reader allocate a huge block";
}

} // namespace

void feed_damaged(os::byte_view_t valid, const std::function<void(os::byte_view_t)>& read, int corruptions) {
    ASSERT_FALSE(valid.empty());
    for (std::size_t size = 0; size < valid.size() && !testing::Test::HasFailure(); ++size) {
        feed({valid.data(), valid.data() + size}, read, "cut to " + std::to_string(size) + " bytes");
    }
    for (int seed = 0; seed < corruptions && !testing::Test::HasFailure(); ++seed) {
        // A fresh generator for each seed lets one corruption be repeated without those before it.
        // Seeds 0, 1 and 2 make one, two and three changes, and so on in turn.
        std::mt19937 random(seed);
        os::bytes_t bytes(valid.begin(), valid.end());
        for (int changes = 1 + seed % 3; changes > 0; --changes) {
            corrupt(bytes, random);
        }
        feed(bytes, read, "corruption " + std::to_string(seed));
    }
}

} // namespace test
