#pragma once

#include "foundation/util/hook.h"
#include "store/save/save_image.h"
#include "store/save/slots.h"
#include "store/state/chunk.h"

namespace velmora::data {

/// What saving and loading need of the story scene, in the order of their use. Any of them may be unset.
struct save_hooks_t {
    /// How far the player has read since the save image was prepared.
    hook_t<save_point_t()> save_point;
    /// A user or interrupt save was written: give it its picture, with write_thumbnail().
    hook_t<void(slot_t)> write_snapshot;
    /// An automatic save was written. It has no picture until the scene gives it one.
    hook_t<void(slot_t)> auto_saved;

    /// Whether the game's own files let any saved battle be built: otherwise the player has been told which file is
    /// at fault. Asked before battle_restorable, so that a damaged table is not taken for a damaged save.
    hook_t<bool()> battle_tables_sound;
    /// Whether a battle that a save holds can be built again whole. Asked before the running game ends.
    hook_t<bool(const saved_battle_t&)> battle_restorable;
    /// A save has passed every check: end the running game. This may close the script host.
    hook_t<void()> prepare_load;
    /// In its place when a save is only inspected: restart the scene, without a reset of the store.
    hook_t<void()> prepare_inspection;
    /// The script variables are restored: allow loading, saving and returning to the title, forbid posting screenshots,
    /// and mark the scene as loaded.
    hook_t<void()> loaded;
    /// The script host exists, and the saved label is about to start.
    hook_t<void()> before_resume;
    /// The label has started and "load_init" has run: play on to the page.
    hook_t<void(const save_point_t&)> replay;
    /// test_import_slot() has left another game's variables behind: give the scripts their first values again.
    hook_t<void()> reinitialize_scripts;
};

[[nodiscard]] save_hooks_t& save_hooks();

} // namespace velmora::data
