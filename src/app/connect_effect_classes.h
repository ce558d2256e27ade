#pragma once

namespace app {

/// Gives the effect classes the pieces they take from one another's families. One step of connect_subsystems().
void connect_effect_classes();

} // namespace app
