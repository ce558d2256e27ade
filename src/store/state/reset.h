#pragma once

#include "foundation/util/hook.h"
#include "klib/kdl_writer.h"
#include "store/records/small_records.h"

#include <functional>

namespace velmora::data {

/// What the store needs of the scenes above it. Any of them may be unset.
struct store_hooks_t {
    /// After the tables are reset: empties what others have cached of the game state or of the rule tables.
    hook_t<void()> clear_caches;
    /// Writes the members of the battle in progress. False when there is none.
    hook_t<bool(kdl_writer_t& root)> write_battle_state;
    /// Whether a battle is on a floor. Only there can a new item be unknown.
    hook_t<bool()> in_dungeon;
    /// Rolls on the running battle's item engines, which keep where the roll left them. False, and nothing rolled,
    /// when no battle runs.
    hook_t<bool(const std::function<void(item_engines_t&)>& roll)> battle_item_engines;
};

[[nodiscard]] store_hooks_t& store_hooks();

/// Gives every table the content of a new game, and clears the item cursor. The battle's result and the status and
/// dungeon records stay.
void reset_store_tables();

/// For a new game, and the start of every load. The rule tables and btText load again afterwards.
void reset_game_state();

/// Back to the state at the start of the program, without a call to any hook or script. The hooks stay set.
void clear_store();

} // namespace velmora::data
