#pragma once

namespace frontend {

/// Whether a disguise may start or end now.
[[nodiscard]] bool DisguiseMayChange();
/// Ends the running disguise, or starts the one that the player has chosen for this screen mode.
void disguise_toggle();

} // namespace frontend
