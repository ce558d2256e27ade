#pragma once

#include "camp/menu/valet_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The build-up command: the companions with their levels, and for one of them the choice of how many levels to buy
/// with money, one choice in view at a time.
namespace velmora::camp {

namespace buildup_text {
inline constexpr std::int32_t title = 54;
inline constexpr std::int32_t raise_by = 121;
inline constexpr std::int32_t money_short = 114;
inline constexpr std::int32_t page = 148;
inline constexpr std::int32_t nothing_to_buy = 166;
inline constexpr std::int32_t back = 43;
} // namespace buildup_text

/// The level choice of one companion. Its companion row and behaviour are scoped here too.
class buildup_menu_t final : public itemlike_submenu_t, public base_valets_menu_t {
public:
    /// The sheets show the level.
    static constexpr std::int32_t preview_mode = 1;

    /// A companion with the level that the build-up raises: its best.
    class data_t : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id);

        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override { return true; }
        /// Grey at the level cap; the choice still opens.
        [[nodiscard]] std::uint32_t colour(bool enabled) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override;
        /// The sheet, and the money that one more level would take.
        void unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const override;
    };

    class plugin_t : public base_valets_menu_t::plugin_t, public previewing_plugin_t {
    public:
        using base_valets_menu_t::plugin_t::plugin_t;

        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        [[nodiscard]] bool node_query() const override { return false; }
        std::unique_ptr<itemlike_data_t> make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) override;
        /// Set while the list lives: the sheets then show the level before a purchase as the stored one.
        [[nodiscard]] std::shared_ptr<bool> preview_flag() const override { return alive_; }

    private:
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    /// The back row's value.
    struct back_t {
        bool sounds = true;
    };

    buildup_menu_t(system_t& scene, const chain_t& parent_chain, const data_t& row, const widget::menu::menu_t* parent);

    [[nodiscard]] bool node_query() const override { return false; }
    void build() override;
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    [[nodiscard]] std::int32_t unit_id() const { return row().unit_id(); }
    [[nodiscard]] const data_t& row() const { return static_cast<const data_t&>(row_data()); }
    /// Entry n is the money for n levels, as far as the money reaches.
    [[nodiscard]] const std::vector<std::int32_t>& costs() const { return costs_; }

    /// Whether the last build listed levels to buy.
    [[nodiscard]] static bool rows_built();
    /// The picker built last, while it lives.
    [[nodiscard]] static std::shared_ptr<buildup_menu_t> last_built();

private:
    void fill_rows(widget_t& widget);
    void raise(std::int32_t levels, inputter::state_t& state);

    std::vector<std::int32_t> costs_;
    menu_point_t anchor_{};
    std::shared_ptr<void> description_;
};

/// The build-up command's list.
[[nodiscard]] std::unique_ptr<itemlike_plugin_t> make_buildup_plugin(system_t& scene);

} // namespace velmora::camp
