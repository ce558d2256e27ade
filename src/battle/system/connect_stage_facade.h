#pragma once

namespace velmora::battle {

/// Gives the battle scene its stage: the facade over the stage's actors and the HUD, the HUD itself, the view that
/// picking reads, the stage's counted moves and fast-forward test, and the skip input that story scenes inside a
/// battle read.
void connect_stage_facade();

} // namespace velmora::battle
