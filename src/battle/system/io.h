#pragma once

#include "store/io/store_io.h"

#include <functional>
#include <memory>

namespace velmora::battle {

class main_t;
class system_t;

/// The game-state door during a battle: the camp's screens opened on a floor read and change the game through the
/// floor run and its units. It holds the floor run weakly: a screen may outlive the floor, and every operation then
/// refuses, or answers from the store as outside a battle. The player unit is looked up anew on every call.
class io_t final : public data::io_t {
public:
    using aim_t = camp::aim_t;
    using equip_offer_t = camp::equip_offer_t;
    using equip_preview_t = camp::equip_preview_t;
    template <class T>
    using gauge_t = camp::gauge_t<T>;
    using handle_t = camp::handle_t;
    using item_slot_t = camp::item_slot_t;
    using level_summary_t = camp::level_summary_t;
    using throw_mode_t = camp::throw_mode_t;
    using underfoot_t = camp::underfoot_t;
    using usability_t = camp::usability_t;
    using valet_entry_t = camp::valet_entry_t;

    explicit io_t(std::weak_ptr<main_t> run);

    [[nodiscard]] bool in_battle() const override;
    [[nodiscard]] underfoot_t underfoot() const override;
    [[nodiscard]] bool floor_list_empty() const override;
    [[nodiscard]] bool player_has_passive_37() const override;
    [[nodiscard]] bool selector_flag() const override;
    [[nodiscard]] bool menu_actions_enabled() const override;
    [[nodiscard]] std::int32_t floor_value() const override;
    /// The stage's back container, which the figures beside the menus are driven in.
    [[nodiscard]] void* floor_record_value() const override;
    [[nodiscard]] Interface::interface_t* floor_record() const override;
    [[nodiscard]] gauge_t<double> gauge_first() const override;
    [[nodiscard]] gauge_t<std::int32_t> gauge_second() const override;
    [[nodiscard]] gauge_t<std::int32_t> gauge_third() const override;
    [[nodiscard]] data::parameters_t player_parameters() const override;
    [[nodiscard]] std::vector<std::int32_t> valets_present() const override;
    [[nodiscard]] std::int32_t valets_present_count() const override;
    [[nodiscard]] std::vector<valet_entry_t> valet_entries() const override;
    [[nodiscard]] bool valet_present(std::int32_t unit_id) const override;
    bool post_message(std::u16string_view text, const handle_t& owner, bool replace) override;
    void refresh_player_view() override;
    [[nodiscard]] data::ability_list_t ability_entries() const override;
    [[nodiscard]] data::ability_list_t live_ability_entries() const override;
    [[nodiscard]] data::ability_list_t passive_ability_entries() const override;
    [[nodiscard]] data::ability_map_t passive_ability_map() const override;
    [[nodiscard]] handle_t player_area() override;
    [[nodiscard]] aim_t aim(const skill_t* skill) override;
    [[nodiscard]] aim_t aim_with(const skill_t* skill, const skill_t* item_skill) override;
    [[nodiscard]] std::u16string entry_name(std::int32_t id, const skill_t* skill) const override;
    [[nodiscard]] bool deviltry_ready(const skill_t* skill) const override;
    result_id use_deviltry(const skill_t* skill, input_t& input) override;
    [[nodiscard]] std::u16string entry_note(std::int32_t skill_id) const override;
    [[nodiscard]] bool skill_ready(const skill_t* skill) const override;
    result_id use_summon(const skill_t* skill, std::int32_t unit_id, input_t& input) override;
    result_id use_food(const skill_t* skill, std::size_t index, input_t& input) override;
    result_id use_skill(const skill_t* skill, input_t& input) override;
    void identify_item(item_t& item) override;
    [[nodiscard]] bool player_present() const override;
    [[nodiscard]] bool can_summon(std::int32_t unit_id) const override;
    [[nodiscard]] handle_t treatment_paths() override;
    [[nodiscard]] bool item_has_target(std::size_t index, throw_mode_t mode) const override;
    [[nodiscard]] bool item_has_target_now(std::size_t index, throw_mode_t mode) const override;
    [[nodiscard]] bool usable_in_camp(std::size_t index) const override;
    [[nodiscard]] usability_t usable(std::size_t index) const override;
    [[nodiscard]] bool item_placeable(std::size_t index, bool at_friends) const override;
    [[nodiscard]] bool free_cell_for(std::size_t index) const override;
    result_id use_item(std::size_t index, input_t& input, const item_t* before, const item_t* target) override;
    result_id use_item_on(std::size_t index, input_t& input, throw_mode_t mode) override;
    result_id use_item_level(std::size_t index, std::int32_t value, input_t& input) override;
    result_id put_down(std::size_t index, bool& failed) override;
    result_id equip(item_slot_t slot, input_t& input) override;
    result_id unequip(item_slot_t slot) override;
    [[nodiscard]] bool skill_usable(const item_t& item) const override;
    [[nodiscard]] bool can_act(const item_t& item) const override;
    [[nodiscard]] bool can_pick_up(std::int32_t unit_id, const item_t& item) const override;
    [[nodiscard]] bool can_pick_up_any(const item_t& item) const override;
    [[nodiscard]] bool item_swappable(std::size_t index) const override;
    [[nodiscard]] bool item_usable_here(const item_t& item) const override;
    [[nodiscard]] bool floor_object_present(const info::unitinf_t& object) const override;
    result_id use_floor_skill(const item_t& item, input_t& input, const item_t* before, const item_t* target) override;
    result_id floor_object_action(const item_t& item, input_t& input, throw_mode_t mode) override;
    result_id use_floor_skill_level(const item_t& item, std::int32_t value, input_t& input) override;
    result_id pick_up(std::int32_t unit_id, const item_t& item, bool& failed, input_t& input) override;
    result_id pick_up_silent(const item_t& item, bool& failed) override;
    result_id swap_with_floor(const item_t& item, bool& failed, std::size_t index) override;
    result_id floor_object_event(const info::unitinf_t& object) override;
    void notice(std::u16string_view text) override;
    void push_presentation(std::u16string_view text) override;
    result_id apply_setting(input_t& input, bool flag) override;

    [[nodiscard]] data::parameters_t unit_parameters(std::int32_t unit_id) const override;
    [[nodiscard]] data::parameters_t unit_passive_parameters(std::int32_t unit_id,
                                                             const data::parameters_t& base) const override;
    [[nodiscard]] data::parameters_t player_passive_parameters(const data::parameters_t& base) const override;
    [[nodiscard]] bool player_has_passive_107() const override;
    [[nodiscard]] bool has_passive_107(std::int32_t unit_id) const override;

    /// Empty once the floor run has ended.
    [[nodiscard]] std::shared_ptr<main_t> run() const { return run_.lock(); }

private:
    /// The end of an equip that took the turn: the markers, the gauges and what the item makes known, the curse's
    /// presentation, and then the player's turn.
    result_id finish_equip_turn(std::int32_t owner, std::int32_t answer, std::int32_t item_id);

    struct caption_t {
        std::u16string text;
        std::weak_ptr<void> holder;
    };

    std::weak_ptr<main_t> run_;
    /// The captions shown while their holders live, the latest on top.
    std::vector<caption_t> captions_;
};

/// The battle's game-state interface over the current floor run, for a camp screen opened during a battle; empty
/// without a battle, or once its floor run has ended.
[[nodiscard]] std::shared_ptr<io_t> make_battle_io();
/// The game-state interface's own part connects what makes the interface objects.
void set_battle_io_maker(std::function<std::shared_ptr<io_t>(std::weak_ptr<main_t>)> maker);
/// Whether the player may use the inventory item now; false once the floor run has ended.
[[nodiscard]] bool can_use_inventory_item(const system_t& system, std::int32_t index);

} // namespace velmora::battle
