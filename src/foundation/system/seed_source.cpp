/*
 * Hands out seed words from one shared engine, which is built at the first request after a start
 * or reset.
 */
#include "foundation/system/seed_source.h"

#include <atomic>
#include <mutex>
#include <random>

namespace {

constexpr int warm_up_draws = 100;
constexpr int max_redraws = 4;

class seed_engine_t {
public:
    seed_record_t next() {
        const std::lock_guard lock(mutex_);
        if (!engine_) {
            // A fixed seed of 0 is still a fixed seed; only an absent one asks the random device.
            engine_.emplace(fixed_seed_ ? *fixed_seed_ : std::random_device()());
            engine_->discard(warm_up_draws);
        }
        seed_record_t record;
        // Filled from the last word to the first; a repeatable run depends on this order.
        for (auto word = record.rbegin(); word != record.rend(); ++word) {
            *word = draw();
        }
        for (std::uint32_t& word : record) {
            // The limit keeps the loop finite, so a zero can in principle remain.
            for (int redraws = 0; word == 0 && redraws < max_redraws; ++redraws) {
                word = draw();
            }
        }
        return record;
    }

    void reset(std::optional<std::uint32_t> fixed_seed) {
        const std::lock_guard lock(mutex_);
        fixed_seed_ = fixed_seed;
        engine_.reset();
    }

private:
    std::uint32_t draw() { return static_cast<std::uint32_t>((*engine_)()); }

    std::mutex mutex_;
    std::optional<std::uint32_t> fixed_seed_;
    std::optional<std::mt19937> engine_;
};

constinit seed_engine_t seed_engine;
constinit std::atomic<std::uint64_t> resets = 0;

} // namespace

seed_record_t seed_source() {
    return seed_engine.next();
}

void reset_seed_source(std::optional<std::uint32_t> fixed_seed) {
    seed_engine.reset(fixed_seed);
    // Counted after the reset, so that whoever sees the new count also draws from the new engine.
    ++resets;
}

std::uint64_t seed_source_resets() {
    return resets;
}
