#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "core/process/common.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CProcess;

namespace velmora::camp {

class io_t;
class facilitator_t;
class system_t;

/// The process of a battle, which a camp opened on a floor keeps running.
inline constexpr std::string_view battle_process_name = "Battle";

/// The one "Camp" process, while a camp scene runs.
[[nodiscard]] std::shared_ptr<process::common::process_t::body_t> camp_body();

/// Drops the stack's claim on a running camp, then starts a scene for the facility. `already_running` means that the
/// old camp is still held (a script that opened it runs inside it); the facility is then let go of unused.
process::start_result_t start_camp_process(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility);

/// Starts a screen with the battle's interface when a battle runs, else the camp's own. True when it runs, and when
/// the open screen turned it away; false when it could not be built.
bool open_facility(std::shared_ptr<facilitator_t> facility);

/// Screens that the battle's floor run opens.
enum class battle_camp_kind_t : std::int32_t { hub = 1, shortcut = 10 };

/// The hub, or the shortcut screen for shortcut slot `arg`. Another kind is refused with a sound. The result is the
/// running camp, or empty.
std::weak_ptr<core::core_t> open_camp_from_battle(std::shared_ptr<io_t> io, std::int32_t kind, std::int32_t arg);

/// Keeps the process that opened the camp running under it: a script raised to the top for its update, or a battle
/// left where it is.
class process_advancer_t final : public suicider::node_t, public advancer::node_t {
public:
    process_advancer_t(std::weak_ptr<CProcess> target, bool raise);

    void advance(const inputter::state_t& state) override;

private:
    void update_raised(CProcess& target, double seconds);

    std::weak_ptr<CProcess> target_;
    bool raise_;
};

/// Brings the camp back to the top when the system-level menus close, and has its focused menu announce its cursor.
void on_system_menus_closed();

} // namespace velmora::camp
