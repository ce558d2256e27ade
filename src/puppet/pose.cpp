/*
 * Keeps a body's pose requests and picks the one to show. push gives the caller the owning pointer
 * and keeps a weak one, so a request drops out once its holders let go, and winner decides afresh
 * at each call.
 */
#include "puppet/pose.h"

#include <algorithm>

namespace velmora::puppet {
namespace {

/// Smaller ranks are more urgent.
std::int64_t rank(std::int32_t priority) {
    // 2147483648 lies above every int32 priority, so -1 and -5 rank equal, behind all others.
    return priority < 0 ? std::int64_t{INT32_MAX} + 1 : priority;
}

} // namespace

bool more_urgent(std::int32_t priority, std::int32_t than) {
    return rank(priority) < rank(than);
}

std::shared_ptr<pose_request_t> pose_list_t::push(std::string_view name, pose_request_t::callback_t callback,
                                                  std::uint32_t key, bool loop, bool allow_duplicates,
                                                  std::int32_t priority, bool keep) {
    // The loop below dereferences each locked request untested, so the expired ones must go first.
    std::erase_if(requests_, [](const auto& request) { return request.expired(); });
    if (!allow_duplicates) {
        for (const auto& weak : requests_) {
            if (auto request = weak.lock(); request->key == key && request->loop == loop && request->name == name) {
                // The request keeps its old callback, priority and serial; the new arguments are
                // dropped.
                return request;
            }
        }
    }
    auto request = std::make_shared<pose_request_t>(std::string(name), std::move(callback), key, loop, priority, keep,
                                                    next_serial_++);
    requests_.push_back(request);
    return request;
}

std::shared_ptr<pose_request_t> pose_list_t::winner() const {
    std::shared_ptr<pose_request_t> best;
    for (const auto& weak : requests_) {
        auto request = weak.lock();
        // With priorities 0, 6, 0 at serials 1, 2, 3, the first holds against the second and
        // yields to the third, which is equal in rank but later.
        if (request && (!best || more_urgent(request->priority, best->priority) ||
                        (!more_urgent(best->priority, request->priority) && request->serial > best->serial))) {
            best = std::move(request);
        }
    }
    return best;
}

std::size_t pose_list_t::live_count() const {
    return static_cast<std::size_t>(std::ranges::count_if(requests_, [](const auto& weak) { return !weak.expired(); }));
}

} // namespace velmora::puppet
