// The HUD root's screen overlays and alerts.
#include "core/scene/core.h"
#include "data/tables/unit.h"
#include "interface/hud/alerts.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/overlays.h"
#include "interface/hud/popups.h"
#include "interface/hud/status_drawers.h"

namespace velmora::Interface {

// The cockpit holds the overlay weakly, so one that has gone reads as null and a new one is made.
// A live scope of the same kind is reused and merely gains a holder; `immediate` matters just when
// a scope is created.
void cockpit_t::scope(std::int32_t kind, std::weak_ptr<const void> holder, bool immediate) {
    std::shared_ptr<scope_t> live = scope_.lock();
    if (!live || live->kind() != kind) {
        // The old scope must lose its holders before scope_ is overwritten, because afterwards the
        // cockpit can no longer reach it.
        if (live) {
            live->clear_holders();
        }
        live = pre_shared::make<scope_t>(*core_, *host_, kind, immediate);
        scope_ = live;
    }
    live->add_holder(std::move(holder));
}

// An overlay can still be locked after it has left the scene, so one that is not adopted counts as
// absent.
std::shared_ptr<loss_t> cockpit_t::live_loss() const {
    std::shared_ptr<loss_t> live = loss_.lock();
    return live && live->adopted() ? live : nullptr;
}

// The flag given to set() is the reverse of `on`. Switching off without a live overlay does
// nothing, so none is created just to be taken away.
void cockpit_t::loss(bool on, bool immediate) {
    std::shared_ptr<loss_t> live = live_loss();
    if (!live) {
        loss_.reset();
    }
    if (on) {
        if (!live) {
            live = pre_shared::make<loss_t>(*this);
            loss_ = live;
        }
        live->set(false, immediate);
    } else if (live) {
        live->set(true, immediate);
    }
}

double cockpit_t::loss_alpha() const {
    const std::shared_ptr<loss_t> live = live_loss();
    return live ? live->opacity() : 1.0;
}

// The DP panel and the companions are held weakly and skipped once gone. The visitor must not add
// or remove entries of valets_by_actor_, which is being iterated.
void cockpit_t::for_each_loss_panel(const std::function<void(has_update_loss_t&)>& visit) const {
    if (pc_drawer_) {
        visit(*pc_drawer_);
    }
    if (mp_drawer_) {
        visit(*mp_drawer_);
    }
    if (tp_drawer_) {
        visit(*tp_drawer_);
    }
    if (const std::shared_ptr<dp_drawer_t> dp = dp_drawer_.lock()) {
        visit(*dp);
    }
    for (const auto& [actor, weak] : valets_by_actor_) {
        if (const std::shared_ptr<vl_drawer_t> valet = weak.lock()) {
            visit(*valet);
        }
    }
}

void cockpit_t::miasma(std::int32_t level, bool immediate) {
    std::shared_ptr<miasma_t> live = miasma_.lock();
    if (!live) {
        live = pre_shared::make<miasma_t>(*core_);
        miasma_ = live;
    }
    live->set_level(level, immediate);
}

// Each key holds one request and the strongest decides. With key 1 at 0.4 and key 2 at 0.7 the
// overlay is made at 0.7; a level of 0 for key 2 brings it back to 0.4, and the same for key 1
// ends it.
void cockpit_t::dark(float level, std::int32_t key) {
    if (!dark_requests_) {
        dark_requests_ = std::make_unique<std::map<std::int32_t, float>>();
    }
    if (level <= 0) {
        dark_requests_->erase(key);
    } else {
        (*dark_requests_)[key] = level;
    }
    const std::shared_ptr<dark_t> live = dark_.lock();
    // The map exists just while there are requests, so begin() below always has an entry to read.
    if (dark_requests_->empty()) {
        dark_requests_.reset();
        if (live) {
            live->keep = false;
        }
        return;
    }
    float strongest = dark_requests_->begin()->second;
    for (const auto& [request, requested] : *dark_requests_) {
        strongest = requested > strongest ? requested : strongest;
    }
    if (strongest > 0) {
        // The overlay is made anew on every call that leaves a request, even at an unchanged
        // strength. The old one is released first, as dark_ is about to point elsewhere.
        if (live) {
            live->keep = false;
        }
        dark_ = pre_shared::make<dark_t>(*core_, *host_, strongest);
    }
}

dark_light_t cockpit_t::dark_light() const {
    const std::shared_ptr<dark_t> live = dark_.lock();
    return live ? live->light() : dark_light_t{};
}

void cockpit_t::alert(bool on) {
    if (on) {
        start_alert(alert_, *core_);
    } else {
        end_override(alert_);
    }
}

void cockpit_t::anacoustic(bool on) {
    if (on) {
        start_anacoustic(anacoustic_, *core_);
    } else {
        end_override(anacoustic_);
    }
}

namespace {

constexpr std::uint32_t item_image_bit = 0x200000;

} // namespace

void cockpit_t::pop_item(std::int32_t item, math::point_t cell, std::int32_t motion_kind, std::int32_t unit) {
    const info::unitinf_t* record = info::find_unitinf(item);
    if (!record) {
        return;
    }
    // Unit 0 means that the pop follows nobody. Otherwise the cell becomes a one by one rectangle:
    // (3, 5) gives {3, 5, 4, 6}.
    std::optional<POP_ANY::pop_follow_t> follow;
    if (unit != 0) {
        follow = POP_ANY::pop_follow_t{
            host_->facade(), pop_follow_effect, unit, {cell.x, cell.y, cell.x + 1, cell.y + 1}, pop_follow_delay};
    }
    // An appearance of 0 must stay 0 and not turn into the bare bit; 5 becomes 0x200005.
    const std::int32_t image =
        record->appearance_id == 0
            ? 0
            : static_cast<std::int32_t>(static_cast<std::uint32_t>(record->appearance_id) | item_image_bit);
    auto shape = std::make_shared<POP_ANY::image_shape_t>(*core_, image);
    // The callback copies host_ and does not capture the cockpit, so it does not depend on the
    // cockpit's lifetime.
    static_cast<void>(pre_shared::make<POP_ANY::pop_any_t>(
        *core_, [host = host_] { return host->stage_camera(); }, cell, POP_ANY::pop_preset(motion_kind), follow,
        std::move(shape)));
}

void cockpit_t::pop_exclamation(math::point_t cell) {
    static_cast<void>(pre_shared::make<pop_exclamation_t>(
        *core_, [host = host_] { return host->stage_camera(); }, cell));
}

void cockpit_t::fade_satellite(std::shared_ptr<puppet::implement_t> puppet, double total, double fade_in,
                               double fade_out) {
    static_cast<void>(pre_shared::make<fader_t>(*core_, std::move(puppet), total, fade_in, fade_out));
}

} // namespace velmora::Interface
