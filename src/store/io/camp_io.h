/*
 * Gives the camp's screens the same interface that a floor serves, with the answers of a place
 * where no units stand. Gauges, skills and carried items are answered from the store. What needs a
 * floor is closed inline: lists and handles are empty, tests are false and actions return
 * result_refused, so a shared screen can call them and change nothing. Functions not overridden
 * here come from data::io_t.
 */
#pragma once

#include "foundation/util/hook.h"
#include "store/io/store_io.h"

namespace velmora::camp {

/// Takes the captions of camp_io_t::post_message(), and answers whether it shows them. The camp scene sets it.
using message_receiver_t = hook_t<bool(std::u16string_view text, const handle_t& owner, bool replace)>;

// One receiver serves all camp_io_t objects, so setting it again replaces the earlier one for each
// of them.
[[nodiscard]] message_receiver_t& camp_message_receiver();

/// The game between expeditions. All its state is the store's.
class camp_io_t : public data::io_t {
public:
    [[nodiscard]] bool in_battle() const override { return false; }
    // Despite the name, this is no statement about a list: without a floor there is no special
    // rule that would hide the numbers.
    [[nodiscard]] bool floor_list_empty() const override { return true; }

    // With no unit to give a maximum, each gauge is full at its stored value.
    [[nodiscard]] gauge_t<double> gauge_first() const override;
    [[nodiscard]] gauge_t<std::int32_t> gauge_second() const override;
    [[nodiscard]] gauge_t<std::int32_t> gauge_third() const override;
    [[nodiscard]] data::parameters_t player_parameters() const override;

    bool post_message(std::u16string_view text, const handle_t& owner, bool replace) override;

    // The player's own skills are listed with enabled set to false, in line with skill_ready() and
    // use_skill() below.
    [[nodiscard]] data::ability_list_t ability_entries() const override;
    [[nodiscard]] data::ability_list_t passive_ability_entries() const override;
    [[nodiscard]] data::ability_map_t passive_ability_map() const override;
    [[nodiscard]] std::u16string entry_name(std::int32_t id, const skill_t* skill) const override;

    // Judges the carried item alone; whether there is another item for it to work on is not
    // checked.
    [[nodiscard]] bool usable_in_camp(std::size_t index) const override;
    /// Only uses it up.
    result_id use_item(std::size_t index, input_t& input, const item_t* before, const item_t* target) override;
    // The input state is not read.
    result_id equip(item_slot_t slot, input_t& input) override;
    result_id unequip(item_slot_t slot) override;

    // No curse takes hold in the camp.
    [[nodiscard]] bool player_has_passive_107() const override { return true; }
    // True is the answer that lifts the curses, so it is given whatever the id.
    [[nodiscard]] bool has_passive_107(std::int32_t) const override { return true; }

    // The rest needs a floor.

    underfoot_t underfoot() const override { return {}; }
    std::vector<std::int32_t> valets_present() const override { return {}; }
    // Has to agree with the empty list of valets_present().
    std::int32_t valets_present_count() const override { return 0; }
    std::vector<valet_entry_t> valet_entries() const override { return {}; }
    data::ability_list_t live_ability_entries() const override { return {}; }
    std::u16string entry_note(std::int32_t) const override { return {}; }
    // A null handle can be held and dropped like any other, and marks nothing.
    handle_t player_area() override { return {}; }
    handle_t treatment_paths() override { return {}; }
    // The default has no marks and below set to false, so no menu has a reason to make room.
    aim_t aim(const skill_t*) override { return {}; }
    aim_t aim_with(const skill_t*, const skill_t*) override { return {}; }

    bool player_present() const override { return false; }
    bool valet_present(std::int32_t) const override { return false; }
    // Kept in step with live_ability_entries() and use_deviltry(): no entries, not ready, refused.
    bool deviltry_ready(const skill_t*) const override { return false; }
    bool skill_ready(const skill_t*) const override { return false; }
    bool can_summon(std::int32_t) const override { return false; }
    bool item_has_target(std::size_t, throw_mode_t) const override { return false; }
    bool item_has_target_now(std::size_t, throw_mode_t) const override { return false; }
    bool item_placeable(std::size_t, bool) const override { return false; }
    bool free_cell_for(std::size_t) const override { return false; }
    // Asks about items underfoot, of which underfoot() gives none. Carried items are tested by
    // usable_in_camp().
    bool skill_usable(const item_t&) const override { return false; }
    bool can_act(const item_t&) const override { return false; }
    bool can_pick_up(std::int32_t, const item_t&) const override { return false; }
    bool can_pick_up_any(const item_t&) const override { return false; }
    bool item_swappable(std::size_t) const override { return false; }
    bool item_usable_here(const item_t&) const override { return false; }
    bool floor_object_present(const info::unitinf_t&) const override { return false; }

    // This and the refusals below leave their arguments untouched, the input state included, even
    // if a caller skips the tests above.
    result_id use_deviltry(const skill_t*, input_t&) override { return result_refused; }
    result_id use_summon(const skill_t*, std::int32_t, input_t&) override { return result_refused; }
    result_id use_food(const skill_t*, std::size_t, input_t&) override { return result_refused; }
    result_id use_skill(const skill_t*, input_t&) override { return result_refused; }
    result_id use_item_on(std::size_t, input_t&, throw_mode_t) override { return result_refused; }
    result_id use_item_level(std::size_t, std::int32_t, input_t&) override { return result_refused; }
    // The caller's flag keeps its value, as no sound has been made here.
    result_id put_down(std::size_t, bool&) override { return result_refused; }
    // Unlike use_item(), it uses nothing up, even when both item pointers are given.
    result_id use_floor_skill(const item_t&, input_t&, const item_t*, const item_t*) override { return result_refused; }
    result_id floor_object_action(const item_t&, input_t&, throw_mode_t) override { return result_refused; }
    result_id use_floor_skill_level(const item_t&, std::int32_t, input_t&) override { return result_refused; }
    result_id pick_up(std::int32_t, const item_t&, bool&, input_t&) override { return result_refused; }
    result_id pick_up_silent(const item_t&, bool&) override { return result_refused; }
    result_id swap_with_floor(const item_t&, bool&, std::size_t) override { return result_refused; }
    result_id floor_object_event(const info::unitinf_t&) override { return result_refused; }
    result_id apply_setting(input_t&, bool) override { return result_refused; }

    void identify_item(item_t&) override {}
    // The text is dropped. A caption to be seen in the camp goes through post_message().
    void notice(std::u16string_view) override {}
    void push_presentation(std::u16string_view) override {}
};

} // namespace velmora::camp
