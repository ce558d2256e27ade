#pragma once

/// The floor run's remaining ties to the stage, the HUD and the save: the save taken in the middle of a floor, the
/// presentation of the floor's end and of idle units, and the views' answers that other parts keep.
namespace velmora::battle {

/// Connects them; called once at start-up.
void connect_scene_rest();

/// The save taken in the middle of a floor: the game with the running battle, written to the interrupt slot. Nothing
/// is written outside a battle or on a floor where saving is not allowed; false then, or when the write failed.
bool write_interrupt_save();

} // namespace velmora::battle
