#pragma once

/// Ties the camp's save, return-to-title and change-marking steps to the battle's save points.
namespace velmora::camp {

/// Once at start-up: a change made in a menu asks for a save point, the save command takes it, and a return to the
/// title from a floor saves there first.
void connect_camp_battle_steps();

} // namespace velmora::camp
