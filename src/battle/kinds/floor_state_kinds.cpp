/*
 * Each state kind writes a slot in the floor's shared states, then queues a suborder on the order
 * so that the change is shown. A slot without a value means that the state is off: raising fills
 * or extends it, and clearing resets it. The alert and the anacoustic state share one raising and
 * one clearing method, which reach their slot and messages through a traits object. The usefulness
 * checks at the end read the same slots and change nothing.
 */
#include "battle/kinds/floor_state_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t state_line_kind = 4;
constexpr std::int32_t trap_event_code = 13;
// Stands in `params[2]` for a definition without a line of its own; the traits' message is used
// then.
constexpr std::int32_t no_line = std::numeric_limits<std::int32_t>::min();

enum message : std::int32_t {
    world_renewed = 244,
    world_started = 245,
    loss_renewed = 200,
    loss_started = 201,
};

/// A trap's use does nothing here unless it forces its way.
bool refused_for_trap(const level_result_ctx_t& request) {
    return request.trap_source != nullptr && request.force == 0;
}

/// A trap set off by the player's side leaves its event code.
void note_trap_use(const action_t& kind) {
    // Only bit 1 of the side byte counts here. Callers run this last, so a refused use adds no
    // code.
    if (kind.use->trap_source != nullptr && (side_byte(*kind.user->raw) & 1u) != 0) {
        kind.order->use.event_codes.push_back(trap_event_code);
    }
}

void log_if_any(act::action_t& order, std::u16string text) {
    if (!text.empty()) {
        log_line(order, state_line_kind, std::move(text));
    }
}

kind_floor_t* floor_of(const action_t& kind) {
    return kind_floor_of()(*kind.user->raw);
}

} // namespace

// Refuses every trap, even a forced one, unlike the loss and alert kinds. A user with a non-zero
// side byte writes entry 0, one with zero writes entry 1, so each side replaces only its own
// darkness.
bool dark_kfh_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = floor_of(*this);
    if (use->trap_source != nullptr || !floor) {
        return false;
    }
    auto& pair = floor->states().dkfh;
    if (!pair) {
        pair = std::array<float, 2>{0.0f, 0.0f};
    }
    (*pair)[side_byte(*user->raw) != 0 ? 0 : 1] = definition->scale;
    // The stronger side wins, the two are not added: 0.3 and 0.5 show as 0.5. A new value below
    // the other side's therefore leaves that one showing.
    const float shown = (*pair)[1] > (*pair)[0] ? (*pair)[1] : (*pair)[0];
    auto dark = std::make_unique<act::show_dark_so>();
    dark->level = shown;
    dark->mode = 1;
    order->suborders.push_back(std::move(dark));
    return true;
}

// A renewal keeps the larger value instead of adding: with 3 held, a use of 5 gives 5 and a use of
// 2 leaves 3. Traps are refused even when forced.
bool the_world_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = floor_of(*this);
    if (use->trap_source != nullptr || !floor) {
        return false;
    }
    auto& stop = floor->states().stop_watch;
    std::int32_t message = world_started;
    if (stop) {
        *stop = std::max(*stop, definition->params[0]);
        message = world_renewed;
    } else {
        stop = definition->params[0];
    }
    auto world = std::make_unique<act::the_world_so>();
    world->target = floor->world_holder();
    order->suborders.push_back(std::move(world));
    log_if_any(*order, unit_message(message, *user->raw).text);
    return true;
}

// Renews by the larger value like `the_world_t`, but lets through a trap that forces its way. The
// show suborder is sent on a renewal too.
bool loss_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = floor_of(*this);
    if (refused_for_trap(*use) || !floor) {
        return false;
    }
    auto& loss = floor->states().loss;
    std::int32_t message = loss_started;
    if (loss) {
        *loss = std::max(*loss, definition->params[0]);
        message = loss_renewed;
    } else {
        loss = definition->params[0];
    }
    auto shown = std::make_unique<act::show_loss_so>();
    shown->on = true;
    order->suborders.push_back(std::move(shown));
    log_if_any(*order, unit_message(message, *user->raw).text);
    note_trap_use(*this);
    return true;
}

std::optional<global_state_t::alert_t>& alert_traits_t::state(global_state_t& states) const {
    return states.alert;
}

void alert_traits_t::show(act::action_t& order, bool on) const {
    auto shown = std::make_unique<act::show_alert_so>();
    shown->on = on;
    order.suborders.push_back(std::move(shown));
}

std::optional<global_state_t::alert_t>& anacoustic_traits_t::state(global_state_t& states) const {
    return states.anacoustic;
}

void anacoustic_traits_t::show(act::action_t& order, bool on) const {
    auto shown = std::make_unique<act::show_anacoustic_so>();
    shown->on = on;
    order.suborders.push_back(std::move(shown));
}

// Built on the first call and kept until the process ends, so the plain pointer that a kind stores
// to it stays valid.
const alert_like_traits_t& alert_traits() {
    static const alert_traits_t traits;
    return traits;
}

const alert_like_traits_t& anacoustic_traits() {
    static const anacoustic_traits_t traits;
    return traits;
}

bool alert_like_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = floor_of(*this);
    if (refused_for_trap(*use) || !floor) {
        return false;
    }
    const std::int32_t own_line = definition->params[2];
    // A line named by the definition serves for start and renewal alike; otherwise the branches
    // below take one from the traits.
    std::u16string line = own_line != no_line ? unit_message(own_line, *user->raw).text : std::u16string{};
    auto& state = traits->state(floor->states());
    if (!state) {
        state = global_state_t::alert_t{definition->params[0], definition->scale, definition->params[1]};
        if (own_line == no_line) {
            line = unit_message(traits->start_message(), *user->raw).text;
        }
    } else {
        // Only the turns keep their maximum; level and source come from the latest use. With 5
        // turns held, a use of 3 leaves 5 but still replaces the level.
        state->turns = std::max(state->turns, definition->params[0]);
        state->level = definition->scale;
        state->source = definition->params[1];
        if (own_line == no_line) {
            line = unit_message(traits->renewal_message(), *user->raw).text;
        }
    }
    traits->show(*order, true);
    log_if_any(*order, std::move(line));
    note_trap_use(*this);
    return true;
}

// Traps are not looked at, and no line is logged. With nothing to clear it returns false and shows
// nothing.
bool dealert_like_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!floor) {
        return false;
    }
    auto& state = traits->state(floor->states());
    if (!state) {
        return false;
    }
    state.reset();
    traits->show(*order, false);
    return true;
}

void refresh_all_unit_conditions(act::action_t& order, const unit::unit_t& any_unit) {
    kind_floor_t* floor = kind_floor_of()(any_unit);
    if (!floor) {
        return;
    }
    // The shared cache is dropped before the loop, so that no unit is shown with a passive set
    // from before the change.
    unit::unit_t::reset_passive_set_cache();
    for (const auto& unit : floor->units()) {
        unit->clear_caches();
        show_conditions(order, *unit, false);
    }
}

// The state must change first, as the conditions shown by the refresh depend on it. The refresh
// also runs when the raising was refused; the result tells only of the raising.
bool anacoustic_t::before_compute(const snapshots_t& targets) {
    const bool raised = alert_like_t::before_compute(targets);
    refresh_all_unit_conditions(*order, *user->raw);
    return raised;
}

bool deanacoustic_t::before_compute(const snapshots_t& targets) {
    const bool cleared = dealert_like_t::before_compute(targets);
    refresh_all_unit_conditions(*order, *user->raw);
    return cleared;
}

bool alert_reaches(const unit::unit_t& user, const unit::unit_t& target) {
    if (side_byte(user) != 0 || target.is_inanimate() || second_side_byte(target) != 0) {
        return false;
    }
    if ((second_side_byte(user) & 2u) != 0) {
        return true;
    }
    return rects_adjacent(user.rect, target.rect);
}

// Asks the same of both units as `alert_reaches`, without the zone test of the alert kinds, and
// only while no loss state is on. A missing floor does not rule the use out here.
usefulness_t loss_useful(const unit::unit_t& user, const unit::unit_t& target) {
    kind_floor_t* floor = kind_floor_of()(user);
    if ((floor && floor->states().loss) || side_byte(user) != 0 || target.is_inanimate() ||
        second_side_byte(target) != 0) {
        return usefulness_t::useless;
    }
    if ((second_side_byte(user) & 2u) != 0 || rects_adjacent(user.rect, target.rect)) {
        return usefulness_t::useful;
    }
    return usefulness_t::useless;
}

namespace {

// A wider unit counts as outside any zone; the width is tested first, so the hook is asked only
// about one-cell units.
bool in_zone(const unit::unit_t& unit) {
    return unit.rect.width() == 1 && use_hooks().stands_in_zone(unit);
}

usefulness_t raising_useful(const alert_like_traits_t& traits, const unit::unit_t& user, const unit::unit_t& target) {
    kind_floor_t* floor = kind_floor_of()(user);
    if (!floor || traits.state(floor->states())) {
        return usefulness_t::useless;
    }
    // Both units must be inside a zone or both outside; otherwise even adjacent units do not
    // count.
    if (in_zone(user) != in_zone(target)) {
        return usefulness_t::useless;
    }
    return alert_reaches(user, target) ? usefulness_t::useful : usefulness_t::useless;
}

// The counterpart of raising: it takes a user with a non-zero side byte, and a state that is on.
usefulness_t clearing_useful(const alert_like_traits_t& traits, const unit::unit_t& user) {
    kind_floor_t* floor = kind_floor_of()(user);
    if (side_byte(user) == 0 || !floor) {
        return usefulness_t::useless;
    }
    return traits.state(floor->states()) ? usefulness_t::useful : usefulness_t::useless;
}

} // namespace

usefulness_t alert_useful(const unit::unit_t& user, const unit::unit_t& target) {
    return raising_useful(alert_traits(), user, target);
}

usefulness_t anacoustic_useful(const unit::unit_t& user, const unit::unit_t& target) {
    return raising_useful(anacoustic_traits(), user, target);
}

usefulness_t dealert_useful(const unit::unit_t& user, const unit::unit_t&) {
    return clearing_useful(alert_traits(), user);
}

usefulness_t deanacoustic_useful(const unit::unit_t& user, const unit::unit_t&) {
    return clearing_useful(anacoustic_traits(), user);
}

} // namespace velmora::battle::logic
