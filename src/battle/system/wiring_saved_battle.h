#pragma once

/// The saved battle's hooks into the floor loading and the companions' acting order, tied at start-up.
namespace velmora::battle {

/// The floor source that a save writes under "stratum", the loaders that lay it out again, and the acting order of
/// the restored companions.
void connect_saved_battle_floor();

} // namespace velmora::battle
