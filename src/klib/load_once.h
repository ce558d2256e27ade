#pragma once

#include <atomic>
#include <mutex>

namespace velmora {

/// Guards data that is loaded on first use. Unlike std::call_once it can be reset, and it does not try again after
/// a load that threw.
class load_once_t {
public:
    /// Returns when the load is over, whichever thread ran it.
    template <class Load>
    void ensure(Load&& load) {
        if (!pending_.load(std::memory_order_acquire)) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (pending_.load(std::memory_order_relaxed)) {
            const publish_t publish{pending_};
            load();
        }
    }

    /// Whether ensure() would return at once.
    [[nodiscard]] bool done() const { return !pending_.load(std::memory_order_acquire); }

    /// Runs release, if there was a load, and makes the next ensure() load again.
    template <class Release>
    void reset(Release&& release) {
        const std::lock_guard lock(mutex_);
        if (!pending_.exchange(true)) {
            release();
        }
    }

private:
    struct publish_t {
        std::atomic<bool>& pending;
        ~publish_t() { pending.store(false, std::memory_order_release); }
    };

    std::mutex mutex_;
    std::atomic<bool> pending_{true};
};

} // namespace velmora
