#pragma once

namespace scenario {

/// Takes away the links and all that the message window has made; with `clear_pictures`, those too, and what
/// reacts to the reader in them.
void ClearScene(bool clear_pictures);

/// Ends every scene, menu, script and sound, and leaves a new script host with the variables of a new game. What the
/// player has read and chosen stays. For start-up, a load, a restart and shut-down.
void ResetScene();

enum class variable_reset_t {
    /// A script's own, when it asks for less than all.
    partial,
    /// The game state is reset too.
    full,
    /// Scripts hear that it is a full one, but the game state stays.
    full_keeping_game_state,
};

/// Empties the script variables but for those that all games share, and calls the script function "initialized".
void InitScriptVariables(variable_reset_t reset);

/// After the last ResetScene(): back to the state at the start of the program. The hooks stay.
void shut_down();

} // namespace scenario
