#pragma once

#include "data/tables/skill.h"
#include "store/io/answers.h"
#include "store/passives/abilities.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::inputter {
struct state_t;
}

namespace velmora::Interface {
class interface_t;
}

namespace velmora::camp {

/// The door through which the camp's screens read and change the game. The same screens open between expeditions, with
/// a camp_io_t, and on a floor, where the battle answers from its units.
///
/// An index without a list is into the carried items; one that is out of range gives false or result_refused. Actions
/// that can take a turn get the input state of the menu's decision. `failed` is cleared by an action that has made its
/// own sound.
class io_t {
public:
    /// How an action went, told as what its menu is to do next.
    enum result_id : std::int32_t {
        result_no_opinion = -2, ///< Only from a menu's own handlers.
        result_refused = -1,    ///< Nothing changed.
        result_stay = 0,
        result_rebuild = 1,
        result_close = 2,
        result_close_two = 3,
        result_back_to_command_child = 4,
        result_back_to_command = 5,
        result_close_tree = 6, ///< The floor has taken over.
    };

    struct count_result_t {
        result_id result = result_refused;
        std::int32_t count = 0;

        friend bool operator==(const count_result_t&, const count_result_t&) = default;
    };

    using input_t = inputter::state_t;
    using item_t = data::item_record_t;
    using list_t = data::item_container_t;
    using skill_t = info::skillinf_t;

    virtual ~io_t() = default;

    // The scene.

    [[nodiscard]] virtual bool in_battle() const = 0;
    [[nodiscard]] virtual underfoot_t underfoot() const = 0;
    /// No special rule holds on the floor, so the members' numbers may be shown.
    [[nodiscard]] virtual bool floor_list_empty() const = 0;
    [[nodiscard]] virtual bool player_has_passive_37() const { return false; }
    /// The flag of the dungeon selectors.
    [[nodiscard]] virtual bool selector_flag() const { return false; }
    /// The game may be saved.
    [[nodiscard]] virtual bool menu_actions_enabled() const { return true; }
    /// The floor's serial.
    [[nodiscard]] virtual std::int32_t floor_value() const { return 0; }
    /// What figures are attached to on the floor's stage. Only the stage knows its type.
    [[nodiscard]] virtual void* floor_record_value() const { return nullptr; }
    /// The floor's stage.
    [[nodiscard]] virtual Interface::interface_t* floor_record() const { return nullptr; }
    /// Held while the summoning menu is open.
    [[nodiscard]] virtual handle_t empty_handle() const { return {}; }
    /// Of the figures beside the menus.
    [[nodiscard]] virtual double scale_factor() const { return 1; }

    // The player's numbers.

    /// Hit points.
    [[nodiscard]] virtual gauge_t<double> gauge_first() const = 0;
    /// MP.
    [[nodiscard]] virtual gauge_t<std::int32_t> gauge_second() const = 0;
    /// TP.
    [[nodiscard]] virtual gauge_t<std::int32_t> gauge_third() const = 0;
    [[nodiscard]] virtual level_summary_t level_summary() const = 0;
    /// Before passives and equipment.
    [[nodiscard]] virtual data::parameters_t player_parameters() const = 0;
    [[nodiscard]] virtual equip_preview_t equip_preview(std::int32_t unit_id, const equip_offer_t& offer) const = 0;
    [[nodiscard]] virtual equip_preview_t player_equip_preview(const equip_offer_t& offer) const = 0;
    [[nodiscard]] virtual equip_preview_t player_equip_preview_of(const equip_offer_t& offer) const {
        return player_equip_preview(offer);
    }
    [[nodiscard]] virtual equip_preview_t player_equip_now() const { return player_equip_preview({}); }

    // The companions on the floor.

    [[nodiscard]] virtual std::vector<std::int32_t> valets_present() const = 0;
    [[nodiscard]] virtual std::int32_t valets_present_count() const = 0;
    /// All companions, present or not.
    [[nodiscard]] virtual std::vector<valet_entry_t> valet_entries() const = 0;
    [[nodiscard]] virtual bool valet_present(std::int32_t unit_id) const = 0;

    /// Shows a caption while its owner lives, over the earlier ones or in their place. False when nothing shows it.
    virtual bool post_message(std::u16string_view text, const handle_t& owner, bool replace) = 0;
    /// Identifies the carried items, when the player has the passive for that.
    virtual void refresh_player_view() {}

    // Skills.

    /// The current player's own skills, and then the combined ones.
    [[nodiscard]] virtual data::ability_list_t ability_entries() const = 0;
    /// The deviltry skills.
    [[nodiscard]] virtual data::ability_list_t live_ability_entries() const = 0;
    /// The skills that the player characters share.
    [[nodiscard]] virtual data::ability_list_t passive_ability_entries() const = 0;
    /// Whose each of those is.
    [[nodiscard]] virtual data::ability_map_t passive_ability_map() const = 0;
    /// Marks the player's cell.
    [[nodiscard]] virtual handle_t player_area() = 0;
    [[nodiscard]] virtual aim_t aim(const skill_t* skill) = 0;
    /// For a throw. `item_skill` is the thrown item's own, or null.
    [[nodiscard]] virtual aim_t aim_with(const skill_t* skill, const skill_t* item_skill) = 0;
    /// A skill's description.
    [[nodiscard]] virtual std::u16string entry_name(std::int32_t id, const skill_t* skill) const = 0;
    [[nodiscard]] virtual bool deviltry_ready(const skill_t* skill) const = 0;
    virtual result_id use_deviltry(const skill_t* skill, input_t& input) = 0;
    /// What it takes to reach a deviltry skill.
    [[nodiscard]] virtual std::u16string entry_note(std::int32_t skill_id) const = 0;
    [[nodiscard]] virtual bool skill_ready(const skill_t* skill) const = 0;
    virtual result_id use_summon(const skill_t* skill, std::int32_t unit_id, input_t& input) = 0;
    /// Uses a skill on a carried food.
    virtual result_id use_food(const skill_t* skill, std::size_t index, input_t& input) = 0;
    virtual result_id use_skill(const skill_t* skill, input_t& input) = 0;

    // The item lists.

    virtual void identify_item(item_t& item) = 0;
    /// Into the carried items.
    [[nodiscard]] virtual bool can_take_item(const item_t& item) const = 0;
    virtual result_id take_item(const item_t& item) = 0;
    /// No curse binds it to a wearer.
    [[nodiscard]] virtual bool item_free(list_t list, std::size_t index) const = 0;
    /// Gives the number that it took.
    virtual count_result_t remove_item(list_t list, std::size_t index, std::int32_t count) = 0;
    [[nodiscard]] virtual bool can_refine(list_t list, std::size_t index, std::int32_t change) const = 0;
    /// Gives the levels gained. It never lowers a level.
    virtual count_result_t refine(list_t list, std::size_t index, std::int32_t change) = 0;
    [[nodiscard]] virtual bool can_move_item(list_t target, list_t source, std::size_t index) const = 0;
    /// One unit, or as much of the stack as fits.
    virtual result_id move_item(list_t target, list_t source, std::size_t index, bool whole_stack) = 0;

    // The floor.

    [[nodiscard]] virtual bool player_present() const = 0;
    [[nodiscard]] virtual bool can_summon(std::int32_t unit_id) const = 0;
    /// While it is held, the tests below treat the units that are out of play as the floor would.
    [[nodiscard]] virtual handle_t treatment_paths() = 0;

    // Carried items.

    /// A throw would reach nobody of the party.
    [[nodiscard]] virtual bool item_has_target(std::size_t index, throw_mode_t mode) const = 0;
    /// A throw would reach someone that the item is meant for.
    [[nodiscard]] virtual bool item_has_target_now(std::size_t index, throw_mode_t mode) const = 0;
    /// It can be used here and now.
    [[nodiscard]] virtual bool usable_in_camp(std::size_t index) const = 0;
    [[nodiscard]] virtual usability_t usable(std::size_t index) const {
        return usable_in_camp(index) ? usability_t::now : usability_t::none;
    }
    /// It can be thrown.
    [[nodiscard]] virtual bool item_placeable(std::size_t index, bool at_friends) const = 0;
    /// It can be put down.
    [[nodiscard]] virtual bool free_cell_for(std::size_t index) const = 0;
    // With `despite_curse`, these three overlook a cursed piece that is in the way.
    /// For the player characters 10 and 20.
    [[nodiscard]] virtual std::pair<bool, bool> equippable_by_pair(std::size_t index, bool despite_curse) const = 0;
    [[nodiscard]] virtual bool can_equip(item_slot_t slot, bool despite_curse) const = 0;
    [[nodiscard]] virtual bool can_unequip(item_slot_t slot, bool despite_curse) const = 0;
    /// An item that works on another has done so already: `before` is a copy from before that, `target` the other now.
    virtual result_id use_item(std::size_t index, input_t& input, const item_t* before, const item_t* target) = 0;
    /// Throws it.
    virtual result_id use_item_on(std::size_t index, input_t& input, throw_mode_t mode) = 0;
    /// Uses it with a value that the player chose.
    virtual result_id use_item_level(std::size_t index, std::int32_t value, input_t& input) = 0;
    virtual result_id put_down(std::size_t index, bool& failed) = 0;
    virtual result_id equip(item_slot_t slot, input_t& input) = 0;
    virtual result_id unequip(item_slot_t slot) = 0;

    // What lies underfoot, named as underfoot() gave it.

    /// It can be used where it lies.
    [[nodiscard]] virtual bool skill_usable(const item_t& item) const = 0;
    /// It can be thrown from there.
    [[nodiscard]] virtual bool can_act(const item_t& item) const = 0;
    /// It can be picked up and worn by this player character.
    [[nodiscard]] virtual bool can_pick_up(std::int32_t unit_id, const item_t& item) const = 0;
    [[nodiscard]] virtual bool can_pick_up_any(const item_t& item) const = 0;
    /// A carried item can be left in exchange.
    [[nodiscard]] virtual bool item_swappable(std::size_t index) const = 0;
    /// It can be taken in exchange.
    [[nodiscard]] virtual bool item_usable_here(const item_t& item) const = 0;
    [[nodiscard]] virtual bool floor_object_present(const info::unitinf_t& object) const = 0;
    /// As use_item().
    virtual result_id use_floor_skill(const item_t& item, input_t& input, const item_t* before,
                                      const item_t* target) = 0;
    /// Throws it.
    virtual result_id floor_object_action(const item_t& item, input_t& input, throw_mode_t mode) = 0;
    /// As use_item_level().
    virtual result_id use_floor_skill_level(const item_t& item, std::int32_t value, input_t& input) = 0;
    /// Picks it up and equips it.
    virtual result_id pick_up(std::int32_t unit_id, const item_t& item, bool& failed, input_t& input) = 0;
    /// Only picks it up.
    virtual result_id pick_up_silent(const item_t& item, bool& failed) = 0;
    virtual result_id swap_with_floor(const item_t& item, bool& failed, std::size_t index) = 0;
    /// Sets off a trap or a stop.
    virtual result_id floor_object_event(const info::unitinf_t& object) = 0;

    // The floor's own displays.

    /// In a box that waits for the player.
    virtual void notice(std::u16string_view text) = 0;
    /// As a line of the battle log.
    virtual void push_presentation(std::u16string_view text) = 0;
    /// Leaves the settings menu for the floor.
    virtual result_id apply_setting(input_t& input, bool flag) = 0;
};

} // namespace velmora::camp
