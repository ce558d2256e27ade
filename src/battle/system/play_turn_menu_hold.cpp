#include "battle/system/play_turn_menu_hold.h"

#include <cmath>

namespace velmora::battle {

data::binding_result_t menu_hold_t::update(data::keycfg_binding_t& menu, data::sources_t sources, double now,
                                           bool force) {
    // Only a side with partners answers by release; a key or button of the binding's own fires when it goes down.
    const bool keys_shared = menu.side_state(data::side_t::keyboard, true).by_release;
    const bool pad_shared = menu.side_state(data::side_t::pad, true).by_release;
    if (force || (!keys_shared && !pad_shared)) {
        return menu.binding_state(sources, force);
    }
    if ((!keys_shared && menu.side_state(data::side_t::keyboard, sources.keyboard).fired) ||
        (!pad_shared && menu.side_state(data::side_t::pad, sources.pad).fired)) {
        return menu.binding_state(sources, true);
    }
    const bool held = (keys_shared && menu.is_held_on(data::side_t::keyboard, sources)) ||
                      (pad_shared && menu.is_held_on(data::side_t::pad, sources));
    if (!held) {
        held_since_ = std::numeric_limits<double>::quiet_NaN();
        taken_ = false;
        return {};
    }
    if (std::isnan(held_since_)) {
        held_since_ = now;
    }
    if (taken_ || now - held_since_ < hold_seconds) {
        return {};
    }
    taken_ = true;
    (void)menu.binding_state(sources, true);
    // The attack that shares the key must not fire when it comes up.
    menu.consume_held(data::side_t::keyboard);
    menu.consume_held(data::side_t::pad);
    return {true, false};
}

} // namespace velmora::battle
