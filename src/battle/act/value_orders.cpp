/*
 * Turns recorded changes of a unit's numbers, status or shape into pushes on an interface chain. A
 * body gets a chain point and hangs its pushes on it. Most bodies hand the same point back, so the
 * next order starts beside them; the level change returns its last point, so the next order waits
 * for it. Both hit point orders take their pop-up number from shown_change, which works on whole
 * numbers and saturates instead of overflowing.
 */
#include "battle/act/value_orders.h"

#include "core/driver/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

constexpr std::int32_t flash_singly = 25;
constexpr std::int32_t level_view_singly = 81;
constexpr std::int32_t level_view_singly_flagged = 82;
constexpr double level_view_settle = 0.5;
constexpr double level_view_hold = 0.75;
constexpr gameid::UNIT_ID no_return = static_cast<gameid::UNIT_ID>(-1);

/// Toward zero into 32 bits; values beyond them saturate, and NaN is 0.
std::int32_t truncated(double value) {
    // NaN has to go first: std::clamp would let it through, and casting it to an integer is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before the cast because casting a double outside the 32-bit range is
    // undefined.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

// The differences are taken in 64 bits and narrowed only here, so negating the lowest int32 gives
// 2147483648 and then saturates to 2147483647.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Where a pop-up over an area stands, in cell units: the middle of its cells.
Interface::cell_point_t pop_point(const math::rect_t& area) {
    // Right and bottom lie one past the last cell: left 3 and right 5 cover cells 3 and 4 and give
    // 3.5, while a single cell at 3 gives 3.
    const double x = (static_cast<double>(area.left) + area.right - 1) / 2;
    const double y = (static_cast<double>(area.top) + area.bottom - 1) / 2;
    return {static_cast<float>(x), static_cast<float>(y)};
}

push_point_t after_delay(Interface::interface_t& facade, const push_point_t& in, double delay) {
    // Without a positive delay the point itself comes back, so no empty wait joins the chain.
    return delay > 0 ? push_point_t(in->push(facade.wait_time(delay))) : in;
}

} // namespace

std::int32_t shown_change(const hp_ex& record) {
    // Each figure is cut to a whole number before subtracting, so the result matches the gauges: a
    // loss from 10.2 to 9.9 shows as -1.
    const std::int64_t a = truncated(record.before);
    const std::int64_t b = truncated(record.after);
    const std::int64_t m = truncated(record.maximum);
    const double d = record.total;
    const std::int64_t change = truncated(d);
    // A forced change ignores the hit points afterwards: 30 before with a total of -5 shows -30. A
    // forced total of 0 falls through to the plain difference.
    if (record.force) {
        if (d < 0) {
            return saturated(std::min(change, -a));
        }
        if (d > 0) {
            return saturated(std::max(change, m - a));
        }
    }
    if (d < 0) {
        // From 30 to 12 shows -18 whatever the total. At 0 afterwards, a total of -50 shows -50
        // and one of -10 shows -30.
        return saturated(b > 0 ? b - a : std::min(change, -a));
    }
    if (d > 0) {
        // With a maximum of 100 and 90 before, a total of 25 that fills the gauge shows 25; ending
        // at 95 shows 5.
        return saturated(m <= b ? std::max(change, m - a) : b - a);
    }
    return saturated(b - a);
}

push_point_t change_hp_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // Gauge, footer and pop-up all hang on this one point, so they start together after the delay.
    // Returning `in` keeps the delay from holding up the next order.
    const push_point_t point = after_delay(facade, in, delay);
    if (dp_gauge) {
        point->push(facade.update_player_hp(hp.after, hp.maximum, false));
    } else if (pc_gauge) {
        point->push(facade.update_valet_hp(unit, hp.after, hp.maximum));
    }
    point->push(facade.footer_hp(unit, hp.after, hp.maximum, hp.kind));
    // A change that comes to 0 in whole numbers has no pop-up. The last argument follows the sign
    // of the raw total, not of the number shown.
    if (const std::int32_t shown = shown_change(hp); pop && shown != 0) {
        point->push(facade.pop_number(pop_point(pop_area), unit, shown, hp.total < 0));
    }
    return in;
}

push_point_t pop_hp_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // Unlike change_hp_t, this pops the number even when it is 0, and the caller sets the flag.
    after_delay(facade, in, delay)->push(facade.pop_number(pop_point(pop_area), unit, shown_change(hp), flag));
    return in;
}

push_point_t change_tp_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.update_tp(unit, tp, max_tp, flag));
    return in;
}

push_point_t change_dp_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.change_dp(dp, false));
    return in;
}

push_point_t change_valet_turn_t::body(Interface::interface_t& /*facade*/, const push_point_t& in) {
    return in;
}

push_point_t change_lv_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // The order gives up its hold at once. On the short paths it is dropped when the body returns;
    // on the view path it passes to the release step after the hold time.
    std::shared_ptr<const void> kept = std::move(held);
    const math::point_t cell = area.origin();
    push_point_t point = in;
    if (player || valet) {
        if (player) {
            point = point->push(facade.update_player_lv(level))->push(facade.update_player_hp(hp, max_hp, false));
        } else {
            point = point->push(facade.update_valet_lv(unit, level))->push(facade.update_valet_hp(unit, hp, max_hp));
        }
        if (gained > 0) {
            point = point->push(facade.pop_mark(cell, unit, with_sound));
        }
        return point->push(facade.footer_hp(unit, hp, max_hp, footer));
    }
    if (follow_unit == 0) {
        return point->push(facade.footer_hp(unit, hp, max_hp, footer));
    }
    const std::int32_t singly = facade.is_actor_flagged(follow_unit) ? level_view_singly_flagged : level_view_singly;
    // Each push goes on the point returned by the one before, so the camera settles before the
    // footer and the log line appear.
    point = point->push(facade.unfocus())
                ->push(facade.view_cell(view_unit, area, std::numeric_limits<float>::quiet_NaN()))
                ->push(facade.wait_time(level_view_settle))
                ->push(facade.footer_hp(unit, hp, max_hp, footer));
    if (!line.empty()) {
        point = point->push(facade.push_log(serial, line));
    }
    point = point->push(facade.rs_volume(singly, {area}, unit, &area))
                ->push(facade.wait_time(level_view_hold))
                ->push(facade.release(std::move(kept)));
    if (follow_unit != no_return) {
        point = point->push(facade.focus(follow_unit));
    }
    return point;
}

push_point_t flash_unit_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.singly_at_actor(flash_singly, unit));
    return in;
}

push_point_t set_passive_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.set_passive(unit, passive, shown, animated));
    return in;
}

push_point_t actor_condition_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.actor_condition(unit, icons, auras));
    return in;
}

push_point_t change_aura_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.change_aura(unit, aura, shown));
    return in;
}

push_point_t modify_actor_t::body(Interface::interface_t& facade, const push_point_t& in) {
    constexpr std::array<std::int32_t, 4> change_singlies{40, 41, 42, 43};
    constexpr double change_wait = 0.5;
    constexpr double settle_wait = 0.3;
    // The smallest positive double keeps a wait step in a quick change while taking practically no
    // time.
    const double shortest = std::numeric_limits<double>::denorm_min();
    // `plain` outranks `forced`, and `forced` outranks the fading test.
    const bool with_effects = !plain && (forced || !facade.is_actor_fading(unit));
    push_point_t point = in;
    if (with_effects) {
        for (const std::int32_t singly : change_singlies) {
            point = point->push(facade.rs_volume(singly, {area}, unit, &area));
        }
        point = point->push(facade.sound("sc112", 1.0f))->push(facade.wait_time(quick ? shortest : change_wait));
    }
    // The shape goes on after the effects, sound and wait. Without a shape only the footer is
    // renewed.
    if (shape) {
        point = point->push(facade.modify_actor(unit, *shape));
    }
    point = point->push(footer.text.empty() ? facade.footer_hp(unit, footer.value, footer.maximum, footer.mode)
                                            : facade.footer_text(unit, footer.text));
    if (with_effects) {
        point->push(facade.wait_time(quick ? shortest : settle_wait));
    }
    return in;
}

push_point_t pop_item_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // The same 2 and 1 that burn_item_t passes for its flag.
    in->push(facade.pop_item(item, cell, flag ? 2 : 1));
    return in;
}

} // namespace velmora::battle::act
