#pragma once

namespace velmora::camp {

/// Puts the skill lists (commands 37, 38, 60, 93) and the youkon and build-up lists (56, 54) behind the command
/// plugin hook, handing every other command to what answered it before.
void connect_skill_and_companion_menus();

} // namespace velmora::camp
