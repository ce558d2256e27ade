#pragma once

#include "store/keys/binding.h"

#include <limits>

namespace velmora::battle {

/// The menu binding when it shares its key or button with an attack binding, as Space and the third pad button do in
/// the default keys. A tap belongs to the attack, which fires when the key comes up. Holding the key opens the menu
/// instead: once the key has been down for `hold_seconds` the menu fires and the key is taken, so that letting it go
/// attacks nothing. A menu key of its own fires when it goes down, as every binding without a partner does.
class menu_hold_t {
public:
    static constexpr double hold_seconds = 0.3;

    /// Whether the menu fires this frame; `force` fires it at once (the Escape key, a right click on the floor). Ask
    /// once a frame.
    data::binding_result_t update(data::keycfg_binding_t& menu, data::sources_t sources, double now, bool force);

private:
    double held_since_ = std::numeric_limits<double>::quiet_NaN();
    bool taken_ = false;
};

} // namespace velmora::battle
