/*
 * Turns requests for something visible into calls on the current floor's overlays, the HUD and the
 * interface facade. `connect_presentation` hands these functions out through several hook tables.
 * The floor and the HUD are looked up again at each call, so nothing here outlives a change of
 * either. Without them the overlay and log functions return null, the display mode reads as hidden
 * and setting it does nothing.
 */
#include "battle/system/wiring_presentation.h"

#include "battle/ai/battle_floor.h"
#include "battle/logic/controller.h"
#include "battle/resolve/range_cells.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/notifications.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/cell_events.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/master.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/logs.h"
#include "interface/hud/radar.h"
#include "interface/interface.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace velmora::battle {
namespace {

Interface::cockpit_t* hud_of(system_t& system) {
    const auto& cockpit = scene_hooks().cockpit;
    return cockpit ? cockpit(system) : nullptr;
}

/// Several overlays shown and dropped together.
template <std::size_t N>
std::shared_ptr<void> held_together(std::array<std::shared_ptr<void>, N> parts) {
    // The array moves into one shared block behind an untyped handle: when the last copy of the
    // handle goes, each part's reference goes with it.
    return std::make_shared<std::array<std::shared_ptr<void>, N>>(std::move(parts));
}

} // namespace

// Entries without a record are skipped, so the list can be shorter than the view; without a view
// it is empty.
std::vector<std::int32_t> deviltry_ids() {
    std::vector<std::int32_t> ids;
    if (const auto view = deviltry_view()) {
        for (const info::entry_ref_t& entry : view->entries) {
            if (entry.entry != nullptr) {
                ids.push_back(entry.entry->id);
            }
        }
    }
    return ids;
}

// The controller's state has three cases: above 0 shows the effect, below 0 hides it, and 0 means
// undecided, so only then is the passive asked. A state of -1 therefore returns false without a
// check.
bool shows_passive_119_effect(unit::unit_t& unit) {
    logic::log_t& controller = logic::controller_of(unit);
    if (controller.passive79_state != 0) {
        return controller.passive79_state > 0;
    }
    // Stays false when the check never calls back, so a passive that gives no answer shows no
    // effect.
    bool positive = false;
    static_cast<void>(turn::passive_79_check(unit, controller, [&positive](bool on) { positive = on; }));
    return positive;
}

std::shared_ptr<void> facing_overlay(system_t& system, const unit::player_unit_t& player) {
    const auto& floor = system.floor();
    if (!floor) {
        return nullptr;
    }
    stratum::overlays_t& overlays = floor->overlays();
    return held_together<2>({overlays.grid_lines(), overlays.facing(player.rect, player.dir)});
}

std::shared_ptr<stratum::line_overlay_t> range_overlay(system_t& system, const unit::player_unit_t& player) {
    if (!system.floor()) {
        return nullptr;
    }
    ai::battle_npc_floor_t floor(system);
    const logic::battle_scene_t& scene = floor.scene();
    const auto bodies = scene.units();
    // The player is found among the scene's bodies by id; a player with no body there gets no
    // outline.
    const auto self = std::ranges::find_if(bodies, [&](const logic::body_t& body) { return body.id == player.id(); });
    if (self == bodies.end()) {
        return nullptr;
    }
    logic::cell_list_t cells = logic::unit_range_cells_in_direction(*self, scene.floor(), player.dir);
    // Walls show no marks.
    std::erase_if(cells, [&](math::point_t cell) { return system.floor()->cell(cell).ground == 0; });
    // `unique` drops only neighbouring duplicates, so the cells are first sorted by row, then by
    // column. For example (3,1), (2,1), (3,1) becomes (2,1), (3,1), (3,1) and ends as (2,1),
    // (3,1). Without the sort the second (3,1) would stay and be passed on twice.
    std::ranges::sort(cells, [](math::point_t a, math::point_t b) {
        return std::pair{a.y, a.x} < std::pair{b.y, b.x};
    });
    cells.erase(std::ranges::unique(cells).begin(), cells.end());
    return system.floor()->overlays().cell_outlines(cells, range_overlay_color);
}

std::shared_ptr<void> path_overlay(system_t& system, const math::rect_t& target) {
    const auto& floor = system.floor();
    return floor ? floor->overlays().frame(target) : nullptr;
}

std::shared_ptr<void> diagonal_guide(system_t& system, math::point_t cell) {
    const auto& floor = system.floor();
    if (!floor) {
        return nullptr;
    }
    // A cell anywhere within the player's rectangle widens the area to that whole rectangle, which
    // matters for a player larger than one cell. Otherwise the area is the cell itself: (4,7)
    // gives the rectangle from 4,7 to 5,8.
    const auto player = system.player();
    const math::rect_t area =
        player && player->rect.contains(cell) ? player->rect : math::rect_t{cell.x, cell.y, cell.x + 1, cell.y + 1};
    return floor->overlays().diagonals(area);
}

// The HUD hands back a weak reference, and locking it makes the caller a co-owner of the view, or
// gives null when there is none. Without a HUD `on_close` is dropped and never called, so a caller
// must not wait for it after a null result.
std::shared_ptr<void> open_log_view(system_t& system, std::int32_t step, std::function<void()> on_close) {
    Interface::cockpit_t* const hud = hud_of(system);
    return hud ? std::shared_ptr<void>(hud->open_log_history(std::move(on_close), step).lock()) : nullptr;
}

std::int32_t hud_display_mode(system_t& system) {
    const Interface::cockpit_t* const hud = hud_of(system);
    const Interface::radar_t* const radar = hud ? hud->radar() : nullptr;
    return radar ? radar->mode() : Interface::radar_t::hidden;
}

// A mode outside the range from hidden to full map is ignored and not clamped: 0 or 4 leaves the
// map as it is.
void set_hud_display_mode(system_t& system, std::int32_t mode) {
    if (mode < Interface::radar_t::hidden || mode > Interface::radar_t::full_map) {
        return;
    }
    if (Interface::cockpit_t* const hud = hud_of(system)) {
        hud->show_radar(mode);
    }
}

void connect_presentation() {
    scene_hooks_t& scene = scene_hooks();
    scene.facing_overlay = facing_overlay;
    scene.range_overlay = range_overlay;
    scene.path_overlay = path_overlay;
    scene.diagonal_guide = diagonal_guide;
    scene.log_view = open_log_view;
    scene.display_mode = hud_display_mode;
    scene.set_display_mode = set_hud_display_mode;

    notification_hooks_t& notices = notification_hooks();
    notices.popup_youkon = [](system_t& system, std::int32_t /*count*/, math::point_t cell) {
        Interface::interface_t& facade = system.facade();
        static_cast<void>(facade.driver()->push(facade.pop_plain_mark(cell)));
    };
    notices.popup_kotodama = [](system_t& system, std::int32_t kotodama, math::point_t cell) {
        Interface::interface_t& facade = system.facade();
        static_cast<void>(facade.driver()->push(facade.pop_kind_mark(kotodama, cell)));
    };
    notices.reveal_units = [](system_t& system, std::shared_ptr<const std::set<gameid::UNIT_ID>> objects) {
        Interface::interface_t& facade = system.facade();
        static_cast<void>(facade.driver()->push(facade.marker(std::move(objects))));
    };

    // Asking passive 79 may move the controller's state on, so the newcomer is taken as it is, not as a const view.
    unit_actor_hooks().shows_effect = [](const unit::unit_t& unit) {
        return shows_passive_119_effect(const_cast<unit::unit_t&>(unit));
    };
    // A unit's status is its footer: the name for a record with a text footer, else the gauge, in its pinch mode.
    unit_actor_hooks().unit_status = [](system_t& system, gameid::UNIT_ID unit, const std::u16string& name, bool flag,
                                        double value, double maximum) {
        return system.facade().footer_text_hp(unit, name, flag ? 1 : 0, value, maximum);
    };

    // The summons' notice compares the party's deviltry view before and after the counter moves; the turn start
    // reads the same view's top.
    setup_hooks().deviltry_view = [](system_t& /*system*/) { return deviltry_ids(); };
    // The view hook above returns a list of ids by value, so a list taken before the counter moves
    // is still there to compare afterwards.
    setup_hooks().deviltry_changed = count_party_change;
    scene_view_hooks().current_deviltry_max = [](system_t& /*system*/) {
        const auto view = deviltry_view();
        return view ? view->top : 0;
    };

    // Markers ask the room of their cell on the floor being played.
    Interface::actor_hooks().floor_cell_index = [](std::int32_t x, std::int32_t y) {
        const system_t* const system = system_t::current();
        const auto& floor = system ? system->floor() : nullptr;
        // The bounds are tested before the floor is asked, and the upper ones are exclusive: on a
        // floor 40 cells wide, x = 39 is looked up and x = 40 gives -1.
        if (!floor || x < 0 || y < 0 || x >= floor->width() || y >= floor->height()) {
            return -1;
        }
        return floor->floor_cell_index({x, y});
    };
}

} // namespace velmora::battle
