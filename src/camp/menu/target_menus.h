#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "data/tables/skill.h"

#include <cstdint>
#include <memory>
#include <string>

/// The lists in which the player picks the item that something acts on: the item to appraise, the weapon that a
/// refining stone raises, the item to leave in exchange for what lies underfoot, and the lists that move items
/// between the belongings, the storage and the delivery box.
namespace velmora::camp {

enum class target_kind_t { appraise, extra, transfer, food2sweets, swap, entrust, withdraw, delivery };

/// The kind of supply that a skill can bake into sweets.
inline constexpr std::int32_t bakeable_supply = 0x21000060;

namespace target_text {
inline constexpr std::int32_t entrust_title = 47;
inline constexpr std::int32_t withdraw_title = 48;
inline constexpr std::int32_t delivery_title = 49;
inline constexpr std::int32_t take_all = 52;
inline constexpr std::int32_t withdraw_header = 144;
inline constexpr std::int32_t entrust_header = 145;
inline constexpr std::int32_t delivery_header = 146;
inline constexpr std::int32_t all_fit_question = 180;
inline constexpr std::int32_t all_fit_done = 181;
inline constexpr std::int32_t some_fit_question = 182;
inline constexpr std::int32_t some_fit_done = 183;
inline constexpr std::int32_t box_empty = 184;
inline constexpr std::int32_t no_room = 185;
inline constexpr std::int32_t transfer_takes_over = 176;
inline constexpr std::int32_t transfer_refused = 177;
/// What a transfer outside a floor tells of its target.
inline constexpr std::int32_t transfer_target = 227;
} // namespace target_text

/// The effects that work on another item: a raise of its level, and a seal added to a weapon.
namespace item_effect {
inline constexpr std::int32_t raise = 14;
inline constexpr std::int32_t seal = 15;
} // namespace item_effect

/// What the list acts for: the item being used, by its id and its place in the belongings when the list opened.
struct target_source_t {
    std::int32_t item_id = 0;
    std::int32_t index_hint = 0;
    /// What a stone does to its target: the effect, the kind of item it is for, and the levels it raises or the seal
    /// it adds. Taken from the source's own effects when no effect is given.
    std::int32_t effect = 0;
    std::int32_t required_kind = 0;
    std::int32_t amount = 0;
    /// A skill in place of an item: it needs no finding.
    const info::skillinf_t* skill = nullptr;
};

/// A swap's item is on the floor, not in the belongings.
struct swap_source_t {
    data::item_record_t floor_item;
};

/// The effect of an item or a skill on another item: a raise of the level of one kind of item, or a seal added to a
/// weapon; none for anything else.
struct raise_effect_t {
    std::int32_t effect = item_effect::raise;
    std::int32_t kind = 0;
    std::int32_t amount = 0;
};
[[nodiscard]] std::optional<raise_effect_t> raise_effect_of(std::int32_t id);

/// The state bits of an item record that tell whether the player knows what it is.
[[nodiscard]] bool target_unidentified(const data::item_record_t& item);
[[nodiscard]] bool target_identified(const data::item_record_t& item);

class target_row_t final : public packed_items_item_data_t {
public:
    target_row_t(system_t& scene, const data::item_record_t& item, data::item_container_t list, std::int32_t index,
                 target_kind_t kind, target_source_t source, std::shared_ptr<const data::item_record_t> floor_item);

    [[nodiscard]] bool enabled() const override;
    /// A transfer row that cannot be chosen dims its colour tags.
    [[nodiscard]] std::u16string text() const override;
    void on_entry(tokens_t& tokens) const override;
    /// An extra row under a raising effect asks for the preview of the piece as the raise would leave it.
    void adjust_mode(std::int32_t& mode) const override;
    result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                     bool by_mouse) const override;
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<target_row_t>(*this);
    }
    /// Carries out the row's action; the menu's result.
    result_id act(inputter::state_t& state) const;

private:
    /// How far the extra row's raise would take the piece; 0 or less for none.
    [[nodiscard]] std::int32_t raise_shown() const;

    target_kind_t kind_;
    target_source_t source_;
    std::shared_ptr<const data::item_record_t> floor_item_;
};

class target_plugin_t final : public packed_itemlike_plugin_t {
public:
    /// A list over the belongings for an item being used (appraise, extra), or a move list.
    target_plugin_t(system_t& scene, target_kind_t kind, target_source_t source = {});
    /// The list that picks what to leave for the item underfoot.
    target_plugin_t(system_t& scene, const data::item_record_t& floor_item);
    /// An appraise, extra or transfer list for an item that is used where it lies.
    target_plugin_t(system_t& scene, target_kind_t kind, const data::item_record_t& floor_item);

    [[nodiscard]] std::u16string title() const override;
    /// How full the move's destination is, on a row of its own over the items.
    [[nodiscard]] std::u16string header_left() const override;
    [[nodiscard]] std::int32_t width() const override;
    [[nodiscard]] bool has_close_row() const override { return true; }
    [[nodiscard]] std::int32_t auto_organize() const override;
    [[nodiscard]] bool number_keys_register() const override { return false; }
    void fill(widget_t& widget, itemlike_menu_t& menu) override;
    std::unique_ptr<itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override;
    result_id decide_command(std::int32_t id, bool enabled, const inputter::state_t& state, itemlike_menu_t& menu,
                             tokens_t& tokens) override;

    [[nodiscard]] target_kind_t kind() const { return kind_; }

private:
    target_kind_t kind_;
    target_source_t source_;
    std::shared_ptr<const data::item_record_t> floor_item_;
};

/// Halves each hexadecimal digit of the text's colour tags ("[ff8040]" becomes "[884020]"), rounding up.
[[nodiscard]] std::u16string dim_colour_tags(std::u16string_view text);

/// Whether every record of the delivery box fits into the belongings, as a whole or on stacks already there.
[[nodiscard]] bool deliveries_all_fit();
/// Moves what fits of the delivery box into the belongings, through the game-state interface.
void take_all_deliveries(io_t& io);

} // namespace velmora::camp
