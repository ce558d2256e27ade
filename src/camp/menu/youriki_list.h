#pragma once

#include "camp/menu/valet_list.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <memory>
#include <string>

/// The companion list of the youriki command: each companion with the youriki it has gathered, in the colour of
/// whether it can take another rank.
namespace velmora::camp {

struct youriki_menu_t : base_valets_menu_t {
    static constexpr std::int32_t title_text = 61;
    static constexpr std::int32_t page_text = 163;
    static constexpr std::int32_t preview_mode = 3;
    static constexpr std::uint32_t capped_colour = 0xFFFFFF00;
    static constexpr std::uint32_t open_colour = 0xFFFFFFFF;
    static constexpr std::uint32_t closed_colour = 0xFF808080;

    class data_t : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id);

        /// The youriki the companion has gathered.
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override { return true; }
        /// Yellow at the highest rank, white with a rank or enough youriki for the first, else grey.
        [[nodiscard]] std::uint32_t colour(bool enabled) const override;
        /// Opens the companion's rank list: "se001" when it opened with its rows, else "se003".
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override;
        /// The sheet, and on a counter that can preview money the price of the next rank.
        void unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const override;
    };

    class plugin_t : public base_valets_menu_t::plugin_t {
    public:
        using base_valets_menu_t::plugin_t::plugin_t;

        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        std::unique_ptr<itemlike_data_t> make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) override;
    };
};

/// Opens the rank list of a decided companion row beside its list; false when it did not open. Until the rank
/// list is connected nothing opens and the row refuses.
[[nodiscard]] hook_t<bool(itemlike_menu_t& menu, const youriki_menu_t::data_t& row)>& open_youriki_levels();

/// Previews a change of the money on the facility's counter when it is the one that also counts youkon; null
/// otherwise.
[[nodiscard]] std::shared_ptr<void> preview_youriki_price(system_t& scene, std::int32_t delta);

/// The table of the powers that a companion's slots hold, with those that `change` ranks more (or fewer) would
/// reach; it shows while the result is held. Null for a companion that has not joined.
[[nodiscard]] std::shared_ptr<void> youriki_progress(std::int32_t unit_id, std::int32_t change);

} // namespace velmora::camp
