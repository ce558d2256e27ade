#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/trade_menu.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

/// The refinery: the belongings, and for a chosen weapon the levels it can be raised by with their prices.
namespace velmora::camp {

namespace refine_text {
inline constexpr std::int32_t title = 44;
inline constexpr std::int32_t short_of_money = 114;
inline constexpr std::int32_t no_item = 117;
inline constexpr std::int32_t at_top = 118;
inline constexpr std::int32_t steps = 121;
inline constexpr std::int32_t not_refinable = 167;
} // namespace refine_text

/// The options of a refine, by the number of steps (from 1): the running price of those steps, negative.
using refine_options_t = std::map<std::int32_t, std::int32_t>;

/// The steps from `level` that `money` pays for, each priced from the cost table (entry n reaches level n; a
/// negative level first climbs to 0 at the table's base cost). With `force` the first step is listed even when it
/// is not affordable. None when the level is at the table's top.
[[nodiscard]] std::optional<refine_options_t> refine_plan(std::int32_t level, std::span<const std::int32_t> table,
                                                          std::int64_t money, bool force);

/// A weapon in the list, raisable by one level, draws white; everything else grey.
class refine_row_t final : public belongings_item_data_t {
public:
    refine_row_t(system_t& scene, const data::item_record_t& item, std::int32_t index,
                 std::shared_ptr<remembered_item_t> remembered)
        : belongings_item_data_t(scene, item, index), remembered_(std::move(remembered)) {}

    [[nodiscard]] bool enabled() const override { return true; }
    [[nodiscard]] std::uint32_t colour(bool enabled) const override;
    void on_entry(tokens_t& tokens) const override;
    result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                     bool by_mouse) const override;
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<refine_row_t>(*this);
    }
    /// A weapon that can gain a level.
    [[nodiscard]] bool raisable() const;
    [[nodiscard]] std::int32_t index() const { return holding().index; }

private:
    std::shared_ptr<remembered_item_t> remembered_;
};

class refine_plugin_t final : public belongings_plugin_t {
public:
    explicit refine_plugin_t(system_t& scene) : itemlike_plugin_t(scene), belongings_plugin_t(scene) {}

    void place(menu_point_t& origin) override;
    [[nodiscard]] std::u16string title() const override { return count_title(refine_text::title); }
    [[nodiscard]] bool node_query() const override { return false; }
    std::unique_ptr<itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override;
    void after_build(widget_t& widget) override;

private:
    std::shared_ptr<remembered_item_t> remembered_ = std::make_shared<remembered_item_t>();
};

/// The levels a chosen item can be raised by, or one line that says why it cannot.
class refine_menu_t final : public itemlike_submenu_t {
public:
    /// The closing row.
    struct flag_t {
        bool closes = true;
    };
    struct option_t {
        std::int32_t steps = 0;
    };

    refine_menu_t(system_t& scene, const chain_t& parent_chain, const refine_row_t& row);

    [[nodiscard]] bool node_query() const override { return false; }
    void build() override;
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    [[nodiscard]] const refine_options_t& options() const { return options_; }
    /// The text id shown in place of options; 0 while options are listed.
    [[nodiscard]] std::int32_t message() const { return message_; }
    [[nodiscard]] const refine_row_t& row() const { return static_cast<const refine_row_t&>(row_data()); }

private:
    void fill(widget_t& widget);

    refine_options_t options_;
    std::int32_t message_ = 0;
    menu_point_t anchor_{};
};

} // namespace velmora::camp
