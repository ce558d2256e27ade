#pragma once

/// The win of a floor whose win event is reserved, and the voices that open a floor's first turn.
namespace velmora::battle {

class system_t;

/// A unit is pending while it has pending flags (`pending_flags`): the floor run's win watch waits for it. The first
/// turn of a floor opens with `speak_opening_voices`.
void connect_boss();

/// The voices of a floor's first turn. A boss floor that was not entered before has its key enemies speak their
/// opening lines; any other floor gives the player's entry line, once an expedition. Both are remembered in the
/// dungeon record, so that a floor entered again, or a battle restored from a save, stays quiet.
void speak_opening_voices(system_t& system);

} // namespace velmora::battle
