/*
 * Builds a camp scene around its facility and takes it down in a fixed order. The constructor
 * publishes the scene, has the facility make the viewers, enters the advancer for the opener and
 * then opens the root menu. Code without a reference to the scene reaches it through the weak
 * current_camp_scene.
 */
#include "camp/scene/system.h"

#include "camp/facility/facilities.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/camp_process.h"
#include "camp/scene/hooks.h"
#include "effect/effect.h"
#include "process/system_menus.h"
#include "scenario/state/process_names.h"
#include "script/hooks.h"
#include "store/io/io.h"

#include <utility>

namespace velmora::camp {

std::weak_ptr<system_t>& current_camp_scene() {
    static std::weak_ptr<system_t> scene;
    return scene;
}

system_t::system_t(pre_system_t parts)
    : parts_(std::move(parts)), io_ref_(parts_.io.get()), facility_ref_(parts_.facilitator.get()) {
    // Set before the viewers and menus are made, so that code they run can already find the scene.
    // It needs the owning pointer during construction, hence pre_shared::make.
    current_camp_scene() = shared_from(this);
    facility_ref_->mark_ran();
    status_viewer_ = facility_ref_->make_status_viewer(*this);
    money_viewer_ = facility_ref_->make_money_viewer(*this);
    balloon_viewer_ = facility_ref_->make_balloon_viewer(*this);
    set_see_through(true);
    keep_origin_running();
    hold(add_message_hook([](bool opening) {
        if (!opening) {
            on_system_menus_closed();
        }
    }));
    if (status_viewer_) {
        camp_hooks().refresh_status_viewer(*status_viewer_);
    }
    facility_ref_->open_root(*this);
    resume();
}

system_t::~system_t() {
    if (effects_used_) {
        CEffect::ClearAll();
    }
    // The menus may still look at the facility and the viewers as they end.
    release_nodes();
    switch_listeners_.clear();
    balloon_viewer_.reset();
    money_viewer_.reset();
    status_viewer_.reset();
    // The facility and the interface go last because facility_ref_ and io_ref_ are plain pointers
    // to them.
    parts_.facilitator.reset();
    parts_.io.reset();
}

void system_t::keep_origin_running() {
    const facilitator_t& facility = *facility_ref_;
    std::shared_ptr<CProcess> origin;
    bool raise = false;
    // Keeping the script comes first. A facility from a script that does not keep it gets no
    // origin, and no advancer is entered.
    if (facility.keep_script()) {
        origin = FindProcess(script_process_name);
        raise = true;
    } else if (!facility.from_script()) {
        origin = FindProcess(battle_process_name);
    }
    if (origin) {
        enter(std::make_shared<process_advancer_t>(origin, raise));
    }
}

void system_t::add_switch_listener(std::weak_ptr<on_switch_player_t> listener) {
    switch_listeners_.push_back(std::move(listener));
}

void system_t::switch_player(std::int32_t unit_id) {
    std::erase_if(switch_listeners_, [](const auto& listener) { return listener.expired(); });
    // The loop runs over a copy, since a listener may add another and so reallocate the member.
    // Locking again covers a listener that ended during the loop.
    const auto listeners = switch_listeners_;
    for (const auto& entry : listeners) {
        if (const auto listener = entry.lock()) {
            listener->on_switch_player(unit_id);
        }
    }
}

void collect_with_balloon(std::vector<std::shared_ptr<const void>>& out, const draw_entry_t& entry) {
    if (entry.object) {
        out.push_back(entry.object);
    }
    if (!entry.with_balloon) {
        return;
    }
    if (const auto scene = current_camp()) {
        if (const auto& viewer = scene->balloon_viewer()) {
            if (auto cover = camp_hooks().balloon_cover(*viewer, 1)) {
                out.push_back(std::move(cover));
            }
        }
    }
}

} // namespace velmora::camp
