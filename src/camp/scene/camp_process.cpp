/*
 * Runs the single camp process and keeps whatever opened it going underneath. open_facility and
 * open_camp_from_battle both end in start_camp_process, which lets go of the old camp and builds a
 * new scene inside the wrapper. The scene then enters a process_advancer_t for its opener, and
 * that node passes its own advances on to the opener's update.
 */
#include "camp/scene/camp_process.h"

#include "battle/system/io.h"
#include "camp/facility/facilities.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "core/process/immediate.h"
#include "device/sound/game_sound.h"
#include "foundation/system/log_stream.h"
#include "process/run_state.h"
#include "scenario/state/process_names.h"
#include "store/io/camp_io.h"

#include <utility>

namespace velmora::camp {
namespace {

constexpr std::u16string_view refusal_sound = u"se003";

// Built on first use. Start, release and body lookup all go through this one object.
process::immediate::process_t<system_t>& camp_process() {
    static process::immediate::process_t<system_t> wrapper{std::string(scenario::camp_process_name)};
    return wrapper;
}

std::shared_ptr<system_t> make_camp_system(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility) {
    auto scene = pre_shared::make<system_t>(pre_system_t{std::move(io), std::move(facility)});
    current_camp_scene() = scene;
    return scene;
}

} // namespace

std::shared_ptr<process::common::process_t::body_t> camp_body() {
    return camp_process().body();
}

process::start_result_t start_camp_process(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility) {
    // The lambda captures the parameters by reference, so it is good only until this function
    // returns, and the pointers are moved out only if start calls it.
    camp_process().release();
    return camp_process().start([&] { return make_camp_system(std::move(io), std::move(facility)); });
}

bool open_facility(std::shared_ptr<facilitator_t> facility) {
    std::shared_ptr<io_t> io = battle::make_battle_io();
    if (!io) {
        io = std::make_shared<camp_io_t>();
    }
    switch (start_camp_process(std::move(io), std::move(facility))) {
    case process::start_result_t::already_running:
        log_warning(u"A camp screen was asked for while the open one runs the script; none was opened.");
        return true;
    // The script would wait for a screen that never comes; the reason is in the log.
    case process::start_result_t::failed: return false;
    case process::start_result_t::started: return true;
    }
    return true;
}

std::weak_ptr<core::core_t> open_camp_from_battle(std::shared_ptr<io_t> io, std::int32_t kind, std::int32_t arg) {
    std::shared_ptr<facilitator_t> facility;
    // The cast takes any integer: 1 gives the hub, 10 the shortcut screen, and the rest reach the
    // default, which returns before a running camp is released.
    switch (static_cast<battle_camp_kind_t>(kind)) {
    case battle_camp_kind_t::hub: facility = std::make_shared<camp_t>(camp_t::opened_by_t::battle); break;
    case battle_camp_kind_t::shortcut: facility = std::make_shared<shortcut_t>(static_cast<std::uint32_t>(arg)); break;
    default: sound::play(refusal_sound, 1); return {};
    }
    start_camp_process(std::move(io), std::move(facility));
    const auto body = camp_body();
    return body ? std::weak_ptr<core::core_t>(body->core()) : std::weak_ptr<core::core_t>();
}

process_advancer_t::process_advancer_t(std::weak_ptr<CProcess> target, bool raise)
    : target_(std::move(target)), raise_(raise) {}

void process_advancer_t::advance(const inputter::state_t& state) {
    // The lock keeps the target alive through its own update, even if that update takes it off the
    // stack.
    const std::shared_ptr<CProcess> target = target_.lock();
    if (!target || !target->on_stack()) {
        suicide();
        return;
    }
    if (!raise_) {
        target->update(state.seconds);
        return;
    }
    update_raised(*target, state.seconds);
}

void process_advancer_t::update_raised(CProcess& target, double seconds) {
    const std::shared_ptr<CProcess> camp = FindProcess(scenario::camp_process_name);
    if (!camp) {
        target.update(seconds);
        return;
    }
    // The extra claim keeps the camp on the stack while the script runs, even if the script opens another camp.
    camp->share();
    ++frame_counters().updates;
    const bool was_active = camp->active();
    // Read before the raise, since afterwards the target itself would be on top.
    const std::shared_ptr<CProcess> top = TopProcess();
    RaiseProcess(&target);
    camp->set_active(false);
    target.update(seconds);
    // Puts back the earlier state rather than plain true, so a camp that was inactive stays so.
    camp->set_active(was_active);
    // The update may have taken the old top off the stack, so it is raised again only if it is
    // still there.
    if (top && top->on_stack()) {
        RaiseProcess(top.get());
    }
    --frame_counters().updates;
    camp->Release();
}

// The order of the two raises matters: the system menu goes second and so ends above the camp when
// both exist.
void on_system_menus_closed() {
    if (const auto camp = FindProcess(scenario::camp_process_name)) {
        RaiseProcess(camp.get());
        if (TopProcess() && camp_body()) {
            camp_hooks().announce_focused();
        }
    }
    if (const auto system_menu = FindProcess(scenario::system_menu_process_name)) {
        RaiseProcess(system_menu.get());
    }
}

} // namespace velmora::camp
