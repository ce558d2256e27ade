#pragma once

/// All game data loads on first use. These drop it again, so every pointer into it goes stale; no other thread may be
/// reading.
namespace velmora {

/// For a new or loaded game: the rule tables but for the race numbers, btParam and btText. It also zeroes the
/// dungeon selectors.
void reset_rule_data();

/// For a program that starts the game again, perhaps on another folder: everything.
void unload_game_data();

} // namespace velmora
