#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::core {

/// The objects for whose sake a scene goes on. It does not own them.
class keep_alive_list_t {
public:
    /// Hands the object back.
    template <class Object>
    std::shared_ptr<Object> insert(std::shared_ptr<Object> object) {
        entries_.emplace_back(object);
        return object;
    }

    /// Forgets some of those that are gone, and answers whether any is left.
    bool sweep();
    void clear() { *this = {}; }

private:
    std::size_t limit_ = 8;
    std::vector<std::weak_ptr<const void>> entries_;
};

/// Keeps objects alive until it is told to let go.
class hold_list_t {
public:
    void add(std::shared_ptr<const void> object) { objects_.push_back(std::move(object)); }
    /// What their destructors add is kept until the next time.
    void release();

private:
    std::vector<std::shared_ptr<const void>> objects_;
};

/// Keeps each object alive for its time, and one frame more.
class timed_holds_t {
public:
    void add(double seconds, std::shared_ptr<const void> object);
    void advance(double seconds);
    void release();

private:
    struct entry_t {
        /// Nothing once the time is up.
        std::optional<double> seconds_left;
        std::shared_ptr<const void> object;
    };

    std::vector<entry_t> entries_;
};

} // namespace velmora::core
