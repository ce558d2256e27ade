#pragma once

#include "core/node/suicider.h"
#include "interface/command.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora::driver {
class container_t;
}
namespace velmora::core {
class core_t;
}

/// Commands that do nothing but last, so that what is pushed onto them starts later.
namespace velmora::Interface {

/// A number of seconds of the scene's time. A wait of 0 or less still lasts until its first counted frame.
class wait_time_t final : public sustained_command_t, public advancer::node_t {
public:
    /// With `while_advancing` the frames count whenever the scene runs, else only while it is on top as well.
    wait_time_t(implement_t* owner, double seconds, bool while_advancing = true)
        : sustained_command_t(owner), remaining_(seconds), while_advancing_(while_advancing) {}

    void advance(const inputter::state_t& state) override;

private:
    double remaining_;
    bool while_advancing_;
};

/// Until the scene runs on top with no story scene waiting to play.
class wait_adv_t final : public sustained_command_t, public advancer::node_t {
public:
    explicit wait_adv_t(implement_t* owner) : sustained_command_t(owner) {}

    void advance(const inputter::state_t& state) override;
};

/// Until nothing owns the watched object; an empty pointer counts as gone.
class wait_watch_t : public sustained_command_t, public advancer::node_t {
public:
    wait_watch_t(implement_t* owner, std::weak_ptr<const void> watched)
        : sustained_command_t(owner), watched_(std::move(watched)) {}

    void advance(const inputter::state_t& state) override;

private:
    std::weak_ptr<const void> watched_;
};

/// A watch that every unit's joins wait for while it runs.
class odd_t final : public wait_watch_t, public matches_every_unit_t {
public:
    using wait_watch_t::wait_watch_t;
};

/// Until none of the watched objects has an owner left.
class waits_watch_t final : public sustained_command_t, public advancer::node_t {
public:
    waits_watch_t(implement_t* owner, std::vector<std::weak_ptr<const void>> watched)
        : sustained_command_t(owner), watched_(std::move(watched)) {}

    void advance(const inputter::state_t& state) override;

private:
    std::vector<std::weak_ptr<const void>> watched_;
};

/// Calls a function once the turn presentation's container has nothing running, then removes itself. The scene's
/// suicider list owns it; the answer of make_wait_drive only observes it.
class wait_drive_t final : public suicider::node_t, public advancer::node_t {
public:
    wait_drive_t(std::weak_ptr<driver::container_t> front, std::function<void()> call);

    void advance(const inputter::state_t& state) override;

    static constexpr std::int32_t priority = static_cast<std::int32_t>(0x80000004);

private:
    std::weak_ptr<driver::container_t> front_;
    std::function<void()> call_;
};

[[nodiscard]] std::shared_ptr<void> make_wait_drive(core::core_t& core, std::weak_ptr<driver::container_t> front,
                                                    std::function<void()> call);

} // namespace velmora::Interface
