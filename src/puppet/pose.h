#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::puppet {

/// How urgent a pose or a play is. The smaller of two priorities of 0 or more wins; a negative one is weaker than
/// every other, so a body's fallback pose takes -1. The stage's table thus puts damage (0) over freezing (1) and
/// death (2), and those over standing (6).
[[nodiscard]] bool more_urgent(std::int32_t priority, std::int32_t than);

/// A pose that someone wants the body to show while they hold its handle.
class pose_request_t {
public:
    /// Hears the named time keys that the animation passes while the body shows it.
    using callback_t = std::function<void(std::string_view key)>;

    pose_request_t(std::string name, callback_t callback, std::uint32_t key, bool loop, std::int32_t priority,
                   bool keep, std::uint64_t serial)
        : name(std::move(name)), callback(std::move(callback)), key(key), loop(loop), priority(priority), keep(keep),
          serial(serial) {}

    const std::string name;
    const callback_t callback;
    /// Who asked, in the asker's own numbers. With the name and the loop flag it tells duplicates apart.
    const std::uint32_t key;
    /// True: the animation repeats. False: it plays once and holds its last frame.
    const bool loop;
    const std::int32_t priority;
    /// Carried to a player that the request starts.
    const bool keep;
    /// Later requests have greater serials; of equally urgent ones the latest wins.
    const std::uint64_t serial;
};

/// The pose requests of one body, held weakly.
class pose_list_t {
public:
    /// With duplicates refused, a live request of the same key, loop flag and name is given instead of a new one.
    [[nodiscard]] std::shared_ptr<pose_request_t> push(std::string_view name, pose_request_t::callback_t callback,
                                                       std::uint32_t key, bool loop, bool allow_duplicates,
                                                       std::int32_t priority, bool keep);
    /// The live request that the body shows, or null.
    [[nodiscard]] std::shared_ptr<pose_request_t> winner() const;
    [[nodiscard]] std::size_t live_count() const;
    /// The serial of the latest request pushed, 0 before any.
    [[nodiscard]] std::uint64_t newest_serial() const { return next_serial_ - 1; }

private:
    std::vector<std::weak_ptr<pose_request_t>> requests_;
    std::uint64_t next_serial_ = 1;
};

} // namespace velmora::puppet
