// The stage facade's HUD commands: each captures its arguments and, when it runs, calls the HUD root or one of its
// panels. A panel that is not there then is not made, except where the root makes its panels itself.

#include "data/tables/presentation.h"
#include "interface/actor/actor.h"
#include "interface/hud/alerts.h"
#include "interface/hud/caption.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/popups.h"
#include "interface/hud/radar.h"
#include "interface/hud/status_drawers.h"
#include "interface/stage_facade.h"
#include "interface/stage_radar.h"
#include "stratum/stratum.h"

#include <cmath>
#include <utility>

namespace velmora::Interface {
namespace {

/// The btConfig cell whose value times 100 is the TP at which a unit runs low.
constexpr std::int32_t low_tp_cell = 27;
/// The actor's state that shows a unit low on TP.
constexpr std::int32_t low_tp_state = 3;
/// A touched-cell list of one entry may name every cell with this.
constexpr std::uint32_t every_cell = 0xFFFFFFFF;
/// Figures rise higher than marks.
constexpr std::int32_t figure_pop_kind = 3;

} // namespace

// Wraps an action so that the HUD root is looked up when the node runs, not when the command is
// asked for. With no HUD at that moment the action is dropped and the node still completes. The
// action gets a plain reference, good for that call only. The node holds the facade by raw
// pointer, so the facade has to outlive its queued nodes.
node_ptr stage_facade_t::on_cockpit(std::function<void(cockpit_t&)> action) {
    return std::make_shared<callback_t>(stage_.get(), [this, action = std::move(action)] {
        if (cockpit_) {
            action(*cockpit_);
        }
    });
}

node_ptr stage_facade_t::push_log(std::uint64_t serial, const std::u16string& text) {
    return on_cockpit([serial, text](cockpit_t& hud) { hud.push_log(serial, text, {}); });
}

// The skip flag is shared with the caller, who may still change it after queuing the line. A null
// flag means the line is shown. The text is copied into the node, so the caller's string may go
// away.
node_ptr stage_facade_t::push_guarded_log(std::uint64_t serial, const std::u16string& text, const watched_t& holder,
                                          std::shared_ptr<const bool> skip) {
    return on_cockpit([serial, text, holder, skip = std::move(skip)](cockpit_t& hud) {
        // The flag counts as it stands when the line comes up, not when it was asked for.
        if (!skip || !*skip) {
            hud.push_log(serial, text, holder);
        }
    });
}

node_ptr stage_facade_t::update_player_hp(double hp, double max_hp, bool immediate) {
    return on_cockpit([hp, max_hp, immediate](cockpit_t& hud) {
        // The numbers go in first, and the panel's answer decides whether it is redrawn, so a
        // refusal costs no refresh.
        if (pc_drawer_t* panel = hud.pc_drawer(); panel && panel->set_hp(hp, max_hp, immediate)) {
            panel->refresh();
        }
    });
}

node_ptr stage_facade_t::update_player_lv(std::int32_t level) {
    return on_cockpit([level](cockpit_t& hud) {
        if (pc_drawer_t* panel = hud.pc_drawer()) {
            panel->set_level(level);
        }
    });
}

node_ptr stage_facade_t::set_player_actor(std::int32_t actor_id) {
    return on_cockpit([actor_id](cockpit_t& hud) {
        if (pc_drawer_t* panel = hud.pc_drawer()) {
            panel->set_actor(actor_id);
        }
    });
}

node_ptr stage_facade_t::change_dp(std::int32_t dp, bool immediate) {
    return on_cockpit([dp, immediate](cockpit_t& hud) { hud.change_dp(dp, immediate); });
}

node_ptr stage_facade_t::update_mp(std::int32_t current, std::int32_t maximum) {
    return on_cockpit([current, maximum](cockpit_t& hud) {
        if (mp_drawer_t* panel = hud.mp_drawer()) {
            panel->set_mp(current, maximum, false);
        }
    });
}

node_ptr stage_facade_t::mp_flash(std::int32_t pip) {
    return on_cockpit([pip](cockpit_t& hud) {
        if (mp_drawer_t* panel = hud.mp_drawer()) {
            panel->flash(hud.core(), pip);
        }
    });
}

// The unit picks only the actor whose state changes; the TP panel is the HUD's single one and
// takes the figures whoever they belong to. Without that panel the actor's state is still set, but
// without a HUD neither happens.
node_ptr stage_facade_t::update_tp(gameid::UNIT_ID unit, std::int32_t tp, std::int32_t maximum, bool flag) {
    return on_cockpit([this, unit, tp, maximum, flag](cockpit_t& hud) {
        if (tp_drawer_t* panel = hud.tp_drawer()) {
            // The shown figure is held between 0 and the maximum: 120 of 100 shows as 100, and -5
            // of 100 shows as 0.
            panel->set_tp(maximum < tp ? maximum : std::max(tp, 0), maximum);
        }
        // A missing hook or an empty cell counts as 0, so that a unit is then low only at 0 TP or
        // less. A cell of 0.25 gives a limit of 25: 25 TP is low, 26 is not. The fraction is cut
        // off after the multiplication, and the raw TP is compared, not the clamped figure shown
        // on the panel.
        const float cell = stage_->hooks.config_float ? stage_->hooks.config_float(low_tp_cell).value_or(0.0f) : 0.0f;
        const bool low = static_cast<double>(tp) <= std::trunc(static_cast<double>(cell * 100.0f));
        if (const std::shared_ptr<actor_t> actor = stage_->find_actor(unit)) {
            actor->set_passive(low_tp_state, low, flag);
        }
    });
}

// The valet's panel is looked up by unit at run time, so one added by an earlier node in the queue
// is found. An unknown unit changes nothing.
node_ptr stage_facade_t::update_valet_hp(gameid::UNIT_ID unit, double hp, double max_hp) {
    return on_cockpit([unit, hp, max_hp](cockpit_t& hud) {
        vl_drawer_t* panel = hud.find_valet_by_unit(static_cast<std::int32_t>(unit));
        if (panel && panel->set_hp(hp, max_hp, false)) {
            panel->rebuild(false);
        }
    });
}

node_ptr stage_facade_t::update_valet_lv(gameid::UNIT_ID unit, std::int32_t level) {
    return on_cockpit([unit, level](cockpit_t& hud) {
        if (vl_drawer_t* panel = hud.find_valet_by_unit(static_cast<std::int32_t>(unit))) {
            panel->set_level(level);
        }
    });
}

node_ptr stage_facade_t::add_valet(gameid::UNIT_ID unit, std::int32_t actor_id, std::int32_t level, double hp,
                                   double max_hp, std::int32_t order, bool ordered) {
    return on_cockpit([unit, actor_id, level, hp, max_hp, order, ordered](cockpit_t& hud) {
        // The valet's figures are entered under its actor id before the unit is attached to that
        // same id; the lookups by unit in the commands above depend on the second step, those by
        // actor on the id alone.
        hud.add_or_update_valet(actor_id, level, false, hp, max_hp);
        // Captured values are const inside the lambda, so the call gets a local copy that it may
        // change; whatever is written there is dropped when the action ends.
        std::int32_t id = actor_id;
        hud.attach_valet(static_cast<std::int32_t>(unit), {order, ordered}, id, false);
    });
}

// Serves callers who know the valet by its actor id and not by a unit; otherwise it works as the
// lookup by unit does, redrawing only when the panel accepts the new figures.
node_ptr stage_facade_t::update_valet_hp_by_actor(std::int32_t actor_id, double hp, double max_hp) {
    return on_cockpit([actor_id, hp, max_hp](cockpit_t& hud) {
        vl_drawer_t* panel = hud.find_valet_by_actor(actor_id);
        if (panel && panel->set_hp(hp, max_hp, false)) {
            panel->rebuild(false);
        }
    });
}

node_ptr stage_facade_t::update_valet_lv_by_actor(std::int32_t actor_id, std::int32_t level) {
    return on_cockpit([actor_id, level](cockpit_t& hud) {
        if (vl_drawer_t* panel = hud.find_valet_by_actor(actor_id)) {
            panel->set_level(level);
        }
    });
}

node_ptr stage_facade_t::settle_valets(bool start, bool immediate) {
    return on_cockpit([start, immediate](cockpit_t& hud) { hud.settle_valets(start, immediate); });
}

node_ptr stage_facade_t::show_caption(const std::u16string& text, held_t holder, bool wide) {
    return on_cockpit([text, holder = std::move(holder), wide](cockpit_t& hud) {
        // A single caption goes with an empty second string, and the wide flag becomes 1 or 0. The
        // pair of captions below takes 1 in every case. The text is converted when the node runs.
        hud.push_caption(make_wide_string(text), wstring_t(), holder, wide ? 1 : 0);
    });
}

node_ptr stage_facade_t::show_captions(const std::u16string& first, const std::u16string& second, held_t holder) {
    return on_cockpit([first, second, holder = std::move(holder)](cockpit_t& hud) {
        hud.push_caption(make_wide_string(first), make_wide_string(second), holder, 1);
    });
}

node_ptr stage_facade_t::show_scope(std::int32_t kind, const watched_t& holder, bool immediate) {
    // The holder is only watched, so a queued node does not prolong its life; it may already be
    // gone when the scope command reaches the HUD.
    return on_cockpit([kind, holder, immediate](cockpit_t& hud) { hud.scope(kind, holder, immediate); });
}

node_ptr stage_facade_t::show_loss(bool on, bool immediate) {
    return on_cockpit([on, immediate](cockpit_t& hud) { hud.loss(on, immediate); });
}

node_ptr stage_facade_t::show_miasma(std::int32_t level, bool immediate) {
    return on_cockpit([level, immediate](cockpit_t& hud) { hud.miasma(level, immediate); });
}

node_ptr stage_facade_t::show_dark(float level, std::int32_t key) {
    return on_cockpit([level, key](cockpit_t& hud) { hud.dark(level, key); });
}

node_ptr stage_facade_t::show_alert(bool on) {
    return on_cockpit([on](cockpit_t& hud) { hud.alert(on); });
}

node_ptr stage_facade_t::show_anacoustic(bool on) {
    return on_cockpit([on](cockpit_t& hud) { hud.anacoustic(on); });
}

node_ptr stage_facade_t::pop_item(std::int32_t item, cell_t cell, std::int32_t motion_kind) {
    return on_cockpit([item, cell, motion_kind](cockpit_t& hud) { hud.pop_item(item, cell, motion_kind, 0); });
}

node_ptr stage_facade_t::pop_exclamation(cell_t cell) {
    return on_cockpit([cell](cockpit_t& hud) { hud.pop_exclamation(cell); });
}

node_ptr stage_facade_t::pop_actor(std::int32_t actor_id, cell_t cell) {
    // Built on a plain callback and not on the HUD root, so the figure rises even when there is no
    // HUD. Only model and sprite bodies have a figure to raise; an unknown actor id or another
    // kind of body ends the command quietly.
    return std::make_shared<callback_t>(stage_.get(), [this, actor_id, cell] {
        const actorinf_t* record = find_actorinf(actor_id);
        if (!record || (record->kind != body_kind_t::model && record->kind != body_kind_t::sprite)) {
            return;
        }
        // Nothing here keeps the new object, so its life is not tied to this node. The camera is
        // passed as a function, which lets it be asked for again later instead of being fixed now.
        static_cast<void>(pre_shared::make<POP_ANY::pop_any_t>(
            *core_, [this] { return stage_camera(); }, cell, POP_ANY::pop_preset(figure_pop_kind), std::nullopt,
            make_shape_ex(*core_, *world_, *record)));
    });
}

node_ptr stage_facade_t::touch_radar(std::vector<std::uint32_t> cells) {
    return std::make_shared<callback_t>(stage_.get(), [this, cells = std::move(cells)] {
        // The floor is asked for at run time, since it may differ from the one present when the
        // command was queued. No source, no floor or no cells means nothing is touched.
        stratum::stratum_t* floor = sources_.floor ? sources_.floor() : nullptr;
        if (!floor || cells.empty()) {
            return;
        }
        std::vector<stratum::grid_no> numbers;
        numbers.reserve(cells.size());
        for (const std::uint32_t cell : cells) {
            // The every-cell value counts only when it stands alone. A list of just that value
            // goes through unchanged, while 5, every_cell, 9 becomes 5, 9, so a stray marker among
            // real cells does not touch the whole floor.
            if (cells.size() > 1 && cell == every_cell) {
                continue;
            }
            numbers.push_back(static_cast<stratum::grid_no>(cell));
        }
        floor->visit_cells(numbers);
    });
}

node_ptr stage_facade_t::reset_radar_count(std::int32_t kind) {
    return on_cockpit([kind](cockpit_t& hud) {
        if (radar_t* radar = hud.radar()) {
            radar->reset_ping_count(kind);
        }
    });
}

node_ptr stage_facade_t::set_marker_mode(std::int32_t mode) {
    // The mode is cut to its low eight bits, so 257 would be stored as 1. The mask lives on the
    // stage and is set with or without a HUD.
    return std::make_shared<callback_t>(stage_.get(),
                                        [this, mode] { stage_->reveal_mask = static_cast<std::uint8_t>(mode); });
}

node_ptr stage_facade_t::blind_markers(bool blind) {
    // This goes to the facade's own radar, not to the radar panel of the HUD, and so does not pass
    // through on_cockpit.
    return std::make_shared<callback_t>(stage_.get(), [this, blind] { radar_->set_blind(blind); });
}

node_ptr stage_facade_t::hide_marker(held_t target) {
    return std::make_shared<callback_t>(stage_.get(), [this, target = std::move(target)] {
        if (!target) {
            return;
        }
        // Reaches the actors on stage at the moment the node runs; one that joins later gets no
        // hold from here. The hold is added before the marker's update so that the update already
        // counts it.
        for (const auto& [unit, actor] : stage_->actors()) {
            actor->marker().holds.emplace_back(target);
            actor->marker().update(*stage_);
        }
    });
}

// The stopped time: its inverted look lasts while anybody keeps the holder.

void stage_facade_t::hand_world_holder(actor_t& actor) {
    // The flag on the actor's record decides whether stage-wide effects may touch it. The record
    // is read without a test, so the actor must have one.
    if (!actor.record()->has(actor_flag_t::takes_stage_effects)) {
        return;
    }
    // The facade only watches the holder. Once the last keeper has let go, the lock fails and the
    // actor keeps its normal colours.
    if (const std::shared_ptr<const void> holder = world_holder_.lock()) {
        actor.invert_color(holder, true);
    }
}

node_ptr stage_facade_t::the_world(std::function<void(std::shared_ptr<const void>&&)> callback) {
    return std::make_shared<callback_t>(stage_.get(), [this, callback = std::move(callback)] {
        // A stopped time already running is joined, not restarted: its holder is reused, so the
        // look lasts until the last of all its keepers lets go. The number inside a new holder is
        // never read; only the object's life matters.
        std::shared_ptr<const void> holder = world_holder_.lock();
        if (!holder) {
            holder = std::make_shared<const int>(0);
            world_holder_ = holder;
        }
        // The local pointer must stay alive through this loop, because hand_world_holder locks the
        // facade's weak one for each actor. It is given away only afterwards.
        for (const auto& [unit, actor] : stage_->actors()) {
            hand_world_holder(*actor);
        }
        // The callback receives the holder and decides how long it is kept. Without a callback, a
        // newly made holder dies as this node's action ends.
        if (callback) {
            callback(std::move(holder));
        }
    });
}

node_ptr stage_facade_t::attach_actor_object(gameid::UNIT_ID unit, held_t object) {
    return std::make_shared<callback_t>(stage_.get(), [this, unit, object = std::move(object)] {
        if (!object) {
            return;
        }
        const auto found = stage_->actors().find(unit);
        // The unit may have left the stage since the command was queued, so the end test comes
        // before the record is read. Actors that do not take stage effects are passed over, as
        // they are for the stopped time.
        if (found == stage_->actors().end() || !found->second->record()->has(actor_flag_t::takes_stage_effects)) {
            return;
        }
        found->second->invert_color(object, false);
    });
}

} // namespace velmora::Interface
