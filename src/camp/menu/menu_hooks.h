#pragma once

#include "camp/menu/node.h"
#include "foundation/util/hook.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::inputter {
struct state_t;
}

namespace velmora::camp {

class system_t;
class balloon_viewer_t;
class itemlike_plugin_t;
class menu_node_t;

/// What the camp's menus ask of parts that are made elsewhere: the screens behind the commands, the descriptions,
/// and a few steps of the battle and the front end. While one is empty the menu refuses that choice, or shows
/// nothing for it.
struct menu_hooks_t {
    using tokens_t = std::vector<std::shared_ptr<void>>;
    using item_t = data::item_record_t;

    // The lists behind the commands.

    /// The plugin of a command's item list (belongings, skills, shop, storage and the others), by the command's text
    /// id; `count` is what the command passes along (the delivery records). Null when there is none.
    hook_t<std::unique_ptr<itemlike_plugin_t>(system_t& scene, std::int32_t command, std::int32_t count)>
        make_command_plugin;
    /// The plugin of the list that a row of the pick-up menu opens for its item (appraise, extra, transfer, swap).
    hook_t<std::unique_ptr<itemlike_plugin_t>(system_t& scene, std::int32_t row, const item_t& item)> make_item_plugin;
    /// The shortcut screen's list for one slot.
    hook_t<std::unique_ptr<itemlike_plugin_t>(system_t& scene, std::uint32_t slot)> make_shortcut_plugin;
    /// A menu of its own behind a command (the settings, the records), opened beside the chain.
    hook_t<std::shared_ptr<node_t>(system_t& scene, std::int32_t command, const node_t::chain_t& chain)>
        make_command_menu;
    /// Opens the menu that registers a row's key as shortcut `slot`; true when it opened.
    hook_t<bool(menu_node_t& parent, inputter::state_t& state, std::int32_t slot,
                std::pair<std::uint32_t, std::uint32_t> key, tokens_t& tokens)>
        open_shortcut_registration;
    /// The shortcut key (0 to 9) that fired this frame; 10 or more for none.
    hook_t<std::int32_t()> fired_shortcut_key;

    // Descriptions in the help balloon.

    /// An item's description, with an increase of its level (0 for none).
    hook_t<std::shared_ptr<void>(balloon_viewer_t& viewer, const item_t& item, std::int32_t increase)> item_description;
    /// A command's description that speaks of one item, for the unit that the command acts on (0 for none).
    hook_t<std::shared_ptr<void>(balloon_viewer_t& viewer, std::int32_t command, const item_t& item, std::int32_t unit)>
        command_item_description;
    /// The floor's test of whether the carried item at the index can take over another's strength: 0 it can, 5 it can
    /// but the floor takes over afterwards, 9 it may not. Without it nothing is offered for a transfer.
    hook_t<std::int32_t(std::size_t index)> transfer_check;
    /// The game's preview of a skill's area or effect while the token is held; the unit is 0 for none.
    hook_t<std::shared_ptr<void>(system_t& scene, std::int32_t skill_id, std::int32_t unit)> skill_preview;

    // The battle and the front end.

    /// With false only marks the battle's save snapshot stale; with true rebuilds it for the save command.
    hook_t<void(bool rebuild)> mark_snapshot_stale;
    /// Clears the flag that the battle's operations set, before a save or a return to the title.
    hook_t<void()> clear_battle_change;
    /// The battle's own step when the player has chosen to return to the title.
    hook_t<void()> return_to_title_step;
    /// True when the screen opened.
    hook_t<bool()> open_load_screen;
    hook_t<bool()> open_save_screen;
};

[[nodiscard]] menu_hooks_t& menu_hooks();

} // namespace velmora::camp
