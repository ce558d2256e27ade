#pragma once

#include "store/io/io.h"
#include "store/items/equipment.h"

#include <optional>

namespace velmora::data {

/// The operations that the store answers alike on a floor and off it.
class io_t : public camp::io_t {
public:
    [[nodiscard]] camp::level_summary_t level_summary() const override;
    [[nodiscard]] camp::equip_preview_t equip_preview(std::int32_t unit_id,
                                                      const camp::equip_offer_t& offer) const override;
    [[nodiscard]] camp::equip_preview_t player_equip_preview(const camp::equip_offer_t& offer) const override;

    [[nodiscard]] bool can_take_item(const item_t& item) const override;
    result_id take_item(const item_t& item) override;
    [[nodiscard]] bool item_free(list_t list, std::size_t index) const override;
    count_result_t remove_item(list_t list, std::size_t index, std::int32_t count) override;
    [[nodiscard]] bool can_refine(list_t list, std::size_t index, std::int32_t change) const override;
    count_result_t refine(list_t list, std::size_t index, std::int32_t change) override;
    [[nodiscard]] bool can_move_item(list_t target, list_t source, std::size_t index) const override;
    result_id move_item(list_t target, list_t source, std::size_t index, bool whole_stack) override;

    [[nodiscard]] std::pair<bool, bool> equippable_by_pair(std::size_t index, bool despite_curse) const override;
    [[nodiscard]] bool can_equip(camp::item_slot_t slot, bool despite_curse) const override;
    [[nodiscard]] bool can_unequip(camp::item_slot_t slot, bool despite_curse) const override;

    // The bodies of these answer from the store. The battle has better answers for the unit that is on the floor.

    /// A player character's values at the player's level, before passives and equipment. Zeros for an unknown id.
    [[nodiscard]] virtual parameters_t unit_parameters(std::int32_t unit_id) const;
    /// What its passives add to those.
    [[nodiscard]] virtual parameters_t unit_passive_parameters(std::int32_t unit_id, const parameters_t& base) const;
    [[nodiscard]] virtual parameters_t player_passive_parameters(const parameters_t& base) const;

    // This passive lifts the curse of a piece as it is put on.
    [[nodiscard]] virtual bool player_has_passive_107() const = 0;
    [[nodiscard]] virtual bool has_passive_107(std::int32_t unit_id) const = 0;

protected:
    /// Null when the index is out of range.
    [[nodiscard]] static const item_t* item_at(list_t list, std::size_t index);

    /// Puts the piece on; only in a battle does that show what it is. Nothing when there is no such piece.
    std::optional<equip_result_t> equip_by_request(camp::item_slot_t slot);
    /// False when the index is out of range.
    static bool unequip_by_request(camp::item_slot_t slot);
};

} // namespace velmora::data
