#include "camp/menu/shortcut_record_connect.h"

#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/record_menu.h"
#include "camp/menu/shortcut_list.h"
#include "camp/menu/shortcut_registration.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "data/tables/skill.h"
#include "effect/classes/uppers.h"
#include "store/io/io.h"
#include "store/items/item_list.h"
#include "store/state/tables.h"

#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace velmora::camp {
namespace {

/// The cells that a skill would reach, while the token is held: for the player character's own use, or as a throw
/// of what it carries.
std::shared_ptr<void> skill_preview(system_t& scene, std::int32_t skill_id, std::int32_t unit) {
    const info::skillinf_t* skill = info::skillinf_lookup(skill_id);
    if (!skill) {
        return nullptr;
    }
    return unit == 0 ? scene.io().aim(skill).marks : scene.io().aim_with(skill, nullptr).marks;
}

/// A carried item may take over another's strength unless a curse binds it to its wearer.
std::int32_t transfer_check(std::size_t index) {
    return static_cast<std::int32_t>(
        data::item_list_equipped_state(data::item_list(data::item_container_t::items), index));
}

/// The rising flourish after a companion grows, with its sounds, in the group that turns through the colours.
void spawn_rising_effect(math::vec3_t position, float scale, std::uint32_t colour) {
    constexpr float height_factor = 1;
    constexpr std::int32_t group = 5;
    // The effect table owns it from its construction on.
    new efEffect::CUpper(position, colour, height_factor, true, group, scale);
}

} // namespace

void connect_shortcut_and_record_menus() {
    camp_hooks().spawn_rising_effect = spawn_rising_effect;
    menu_hooks().make_shortcut_plugin = [](system_t& scene, std::uint32_t slot) -> std::unique_ptr<itemlike_plugin_t> {
        const std::int32_t row = slot <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
                                     ? static_cast<std::int32_t>(slot)
                                     : -1;
        return std::make_unique<shortcuts_menu_t::plugin_t>(scene, row);
    };
    menu_hooks().open_shortcut_registration = open_shortcut_registration;
    auto before = static_cast<std::function<std::shared_ptr<node_t>(system_t&, std::int32_t, const node_t::chain_t&)>>(
        menu_hooks().make_command_menu);
    menu_hooks().make_command_menu = [before = std::move(before)](system_t& scene, std::int32_t command,
                                                                  const node_t::chain_t& chain) {
        if (std::shared_ptr<node_t> menu = make_record_menu(scene, command, chain)) {
            return menu;
        }
        return before ? before(scene, command, chain) : nullptr;
    };
    // The use row of an item underfoot that works on a carried one opens the list of those, by the item's sub-kind.
    auto before_item = static_cast<
        std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, const data::item_record_t&)>>(
        menu_hooks().make_item_plugin);
    menu_hooks().make_item_plugin =
        [before_item = std::move(before_item)](system_t& scene, std::int32_t row,
                                               const data::item_record_t& item) -> std::unique_ptr<itemlike_plugin_t> {
        if (row == command::use && item.info) {
            switch (item.info->item.sub_kind) {
            case target_use::appraise: return std::make_unique<target_plugin_t>(scene, target_kind_t::appraise, item);
            case target_use::extra: return std::make_unique<target_plugin_t>(scene, target_kind_t::extra, item);
            case target_use::transfer: return std::make_unique<target_plugin_t>(scene, target_kind_t::transfer, item);
            default: break;
            }
        }
        return before_item ? before_item(scene, row, item) : nullptr;
    };
    menu_hooks().skill_preview = skill_preview;
    menu_hooks().transfer_check = transfer_check;
}

} // namespace velmora::camp
