#pragma once

namespace velmora::data {

enum class load_result_t {
    ok = 0,
    unreadable = 1,     ///< The file is missing, cut short or no save.
    restore_failed = 3, ///< Its content is damaged, or its script cannot run.
    no_slot = 4,
    tables_damaged = 5, ///< The game's own files keep its battle from being built: the player has been told which.
};

enum class save_folder_t {
    own,
    import, ///< An earlier title's. Such a save resumes at the start script.
};

enum class load_mode_t {
    resume = 0,
    inspect = 1, ///< Only the script variables and the store are restored: no sound, and no script starts.
};

/// Loads the slot of a load command in place of the running game. A failure is logged and changes no file. The save is
/// checked first, so the running game goes on as well, unless the saved label itself raises an error as it starts.
[[nodiscard]] load_result_t LoadScriptData(save_folder_t folder, int command_id, load_mode_t mode);

} // namespace velmora::data
