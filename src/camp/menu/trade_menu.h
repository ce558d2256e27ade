#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// The shop's two lists and their quantity menus: the goods that the shop sells for the player's currency, and the
/// belongings that it buys. A quantity trades unit by unit through the game-state interface and moves the currency
/// through the facility's dynamic money viewer.
namespace velmora::camp {

class dynamic_money_viewer_t;

/// The general texts of the shop.
namespace trade_text {
inline constexpr std::int32_t cancel = 43;
inline constexpr std::int32_t goods_title = 45;
inline constexpr std::int32_t sale_title = 46;
inline constexpr std::int32_t exchange_title = 53;
inline constexpr std::int32_t at_ceiling = 113;
inline constexpr std::int32_t short_of_money = 114;
inline constexpr std::int32_t short_of_other = 115;
inline constexpr std::int32_t no_room = 116;
inline constexpr std::int32_t nothing_owned = 117;
inline constexpr std::int32_t money_quantity = 119;
inline constexpr std::int32_t sale_quantity = 120;
inline constexpr std::int32_t other_quantity = 122;
inline constexpr std::int32_t goods_header = 133;
inline constexpr std::int32_t exchange_header = 134;
inline constexpr std::int32_t sale_header = 135;
inline constexpr std::int32_t single_piece = 170;
inline constexpr std::int32_t storage_grown = 179;
} // namespace trade_text

/// The sub-kinds of a good that is bought once: an unlock, and the next storage expansion.
inline constexpr std::int32_t unlock_sub_kind = 5;
/// The largest amount of currency that a sale may bring up to, unless btConfig cell 9 says otherwise.
inline constexpr std::int32_t currency_ceiling_default = 99999999;

/// The dynamic money viewer of the open facility, or null.
[[nodiscard]] dynamic_money_viewer_t* trade_money_viewer(system_t& scene);
/// Either Ctrl key is down.
[[nodiscard]] bool ctrl_held();

/// What the quantity menu of a row may offer: the largest quantity, or the text that says why there is none.
struct trade_offer_t {
    std::int32_t quantity = 0;
    std::int32_t reason = 0;   ///< A general text id; 0 when quantities are offered.
    bool single_piece = false; ///< One single item: its row shows text 170 in place of a count.

    friend bool operator==(const trade_offer_t&, const trade_offer_t&) = default;
};

/// A row of either list: an item and the change of the player's currency per unit traded.
class trade_row_t : public item_data_t {
public:
    trade_row_t(system_t& scene, const data::item_record_t& item, std::int32_t price)
        : item_data_t(scene, item), price_(price) {}

    [[nodiscard]] std::int32_t price() const { return price_; }
    /// The money viewer's preview for one unit, then the item's previews.
    void describe(tokens_t& tokens, std::int32_t mode) const override;
    /// The same for `units` units.
    void describe_quantity(tokens_t& tokens, std::int32_t units, std::int32_t mode) const;
    void on_entry(tokens_t& tokens) const override { describe(tokens, status_mode()); }
    void on_entry_quantity(tokens_t& tokens, std::int32_t units) const {
        describe_quantity(tokens, units, status_mode());
    }
    /// What the quantity menu may offer now.
    [[nodiscard]] virtual trade_offer_t offer(std::int32_t held) const = 0;
    /// Trades `units` units from a currency of `held`; gives the menu's result.
    virtual result_id trade(std::int32_t units, dynamic_money_viewer_t& viewer) const = 0;
    [[nodiscard]] virtual bool is_goods() const = 0;

protected:
    [[nodiscard]] virtual std::int32_t status_mode() const = 0;

private:
    std::int32_t price_;
};

/// A good of the shop. `owned` is what the belongings (or the purchase flags) hold of it when the list was built;
/// `mask` is the purchase-flag bit of a good that is bought once.
class goods_row_t final : public trade_row_t {
public:
    goods_row_t(system_t& scene, const data::item_record_t& item, std::int32_t price, std::uint32_t mask,
                std::uint32_t owned)
        : trade_row_t(scene, item, price), mask_(mask), owned_(owned) {}

    [[nodiscard]] std::u16string right_text() const override;
    [[nodiscard]] bool enabled() const override { return price() < 0; }
    result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                     bool by_mouse) const override;
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<goods_row_t>(*this);
    }
    [[nodiscard]] trade_offer_t offer(std::int32_t held) const override;
    result_id trade(std::int32_t units, dynamic_money_viewer_t& viewer) const override;
    [[nodiscard]] bool is_goods() const override { return true; }
    /// An unlock or a storage expansion: bought once, recorded in the purchase flags.
    [[nodiscard]] bool bought_once() const;
    [[nodiscard]] std::uint32_t mask() const { return mask_; }

protected:
    [[nodiscard]] std::int32_t status_mode() const override { return describe_mode::equip; }

private:
    std::uint32_t mask_;
    std::uint32_t owned_;
};

/// What the sale list remembers of the item last decided, to keep the cursor on it after the list is rebuilt.
struct remembered_item_t {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t part = 3;  ///< 0 weapon, 1 protector, 2 accessory, 3 nothing.
    std::int32_t owner = 0; ///< The unit that wore it, for the lists that find the piece by who wears it.

    friend bool operator==(const remembered_item_t&, const remembered_item_t&) = default;
};

/// Which rows a list takes for its remembered item: the piece that the same unit wears in the same part, or the item
/// of the same id with the same owner.
enum class remembered_match_t { by_wearer, by_id };

/// After a list is rebuilt in its stored order, its cursor goes back to the first row of the remembered item. The
/// memory is spent either way.
void return_to_remembered(widget::menu::menu_t& widget, remembered_item_t& remembered, remembered_match_t match);

/// Opens the sub-menu that `make` builds for a row of the belongings, with a refusal when it has no widget; once it is
/// open, a worn weapon, protector or accessory of the row is remembered with its wearer for the list's return to it,
/// and anything else leaves nothing to return to.
result_id open_remembering_worn(itemlike_menu_t& menu, const inputter::state_t& state, const data::item_record_t& item,
                                remembered_item_t* remembered,
                                const std::function<std::shared_ptr<menu_node_t>(const node_t::chain_t&)>& make);

/// An item of the belongings that the shop buys.
class sale_row_t final : public trade_row_t {
public:
    sale_row_t(system_t& scene, const data::item_record_t& item, std::int32_t index,
               std::shared_ptr<remembered_item_t> remembered);

    [[nodiscard]] holding_t holding() const override { return {data::item_container_t::items, index_}; }
    [[nodiscard]] std::u16string right_text() const override;
    [[nodiscard]] bool enabled() const override { return price() > 0; }
    result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                     bool by_mouse) const override;
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<sale_row_t>(*this);
    }
    [[nodiscard]] trade_offer_t offer(std::int32_t held) const override;
    result_id trade(std::int32_t units, dynamic_money_viewer_t& viewer) const override;
    [[nodiscard]] bool is_goods() const override { return false; }
    [[nodiscard]] std::int32_t index() const { return index_; }

protected:
    [[nodiscard]] std::int32_t status_mode() const override { return describe_mode::automatic; }

private:
    std::int32_t index_;
    std::shared_ptr<remembered_item_t> remembered_;
};

/// The shop's goods, ten a page.
class goods_plugin_t final : public paged_item_plugin_t, public virtual itemlike_plugin_t {
public:
    explicit goods_plugin_t(system_t& scene);

    [[nodiscard]] std::int32_t rows() const override;
    [[nodiscard]] std::int32_t width() const override { return 462; }
    void place(menu_point_t& origin) override;
    [[nodiscard]] std::u16string title() const override;
    [[nodiscard]] std::u16string title_right() const override;
    [[nodiscard]] std::u16string header_right() const override;
    void fill(widget_t& widget, itemlike_menu_t& menu) override;
    [[nodiscard]] bool node_query() const override { return false; }
    [[nodiscard]] bool paged() const override { return is_paged_; }
    [[nodiscard]] std::int32_t page() const override { return page_; }
    [[nodiscard]] std::int32_t pages() const override { return pages_; }
    bool turn_page(std::int32_t delta, bool repeat) override;
    void set_organize_row(bool shown) override { organize_row_shown_ = shown; }

    /// The shop's mode; 0 when the facility is no shop.
    [[nodiscard]] std::int32_t shop_kind() const { return shop_kind_; }

private:
    std::int32_t shop_kind_ = 0;
};

/// The belongings, with what the shop pays for each.
class sale_plugin_t final : public packed_itemlike_plugin_t {
public:
    explicit sale_plugin_t(system_t& scene);

    [[nodiscard]] std::int32_t rows() const override;
    [[nodiscard]] std::int32_t width() const override { return 399; }
    void place(menu_point_t& origin) override;
    [[nodiscard]] std::u16string title() const override { return count_title(trade_text::sale_title); }
    [[nodiscard]] std::u16string header_right() const override;
    [[nodiscard]] bool node_query() const override { return false; }
    std::unique_ptr<itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override;
    void after_build(widget_t& widget) override;
    /// Rows are found among the rows that the cursor may rest on.
    [[nodiscard]] std::int32_t locate_row(itemlike_menu_t& menu, bool last, std::int32_t index) override;

    [[nodiscard]] const std::shared_ptr<remembered_item_t>& remembered() const { return remembered_; }

private:
    std::shared_ptr<remembered_item_t> remembered_ = std::make_shared<remembered_item_t>();
};

/// The quantity menu of a decided row, beside the list's cursor.
class trade_menu_t final : public itemlike_submenu_t {
public:
    /// The cancel row's payload; without its sound flag a decide on it does nothing.
    struct cancel_t {
        bool sound = true;
    };
    /// A quantity row's payload.
    struct quantity_t {
        std::int32_t units = 0;
    };

    trade_menu_t(system_t& scene, const chain_t& parent_chain, const trade_row_t& row,
                 const widget::menu::menu_t* parent);

    [[nodiscard]] bool node_query() const override { return false; }
    void build() override;
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    /// The last build listed quantities (else it shows why there are none).
    [[nodiscard]] bool offered() const { return offered_; }
    [[nodiscard]] const trade_offer_t& current_offer() const { return offer_; }
    [[nodiscard]] menu_point_t anchor() const { return anchor_; }
    [[nodiscard]] const trade_row_t& row() const { return static_cast<const trade_row_t&>(row_data()); }

private:
    /// The quantities, with the format of `format_id` (0: the one of the facility's currency), and the cancel row.
    void fill(widget_t& widget, std::int32_t format_id);

    menu_point_t anchor_{};
    trade_offer_t offer_{};
    bool offered_ = false;
};

} // namespace velmora::camp
