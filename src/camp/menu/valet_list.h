#pragma once

#include "camp/menu/item_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The companion lists of the camp: the youkon, youriki and build-up menus list the recruited companions with one
/// row family and one behaviour family over the item list.
namespace velmora::camp {

class balloon_viewer_t;

/// Scopes the abstract companion row and behaviour.
struct valetslike_menu_t {
    /// A row that stands for one companion.
    class data_t : public itemlike_data_t {
    public:
        [[nodiscard]] bool heading() const override { return false; }
        [[nodiscard]] bool registrable() const override { return false; }
        /// What the viewers show of the companion; nothing when there is no viewer.
        virtual void unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const = 0;
    };

    /// A behaviour over the companions; it keeps every answer of a plain list.
    class plugin_t : public itemlike_plugin_t {
    public:
        using itemlike_plugin_t::itemlike_plugin_t;
    };
};

/// Scopes the concrete companion row and behaviour that the companion menus derive from.
struct base_valets_menu_t : valetslike_menu_t {
    static constexpr std::int32_t empty_text = 132;
    static constexpr std::int32_t list_y = 133;
    /// Where a companion without unit information sorts: after every one that has it.
    static constexpr std::int32_t unsorted = 0x7FFFFFFF;

    /// A companion: its name, its level, and its sheet in the balloon.
    class data_t : public valetslike_menu_t::data_t {
    public:
        data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id, std::int32_t preview_mode);

        /// The unit id, with 0 as the second word.
        [[nodiscard]] key_t shortcut_key() const override;
        /// The companion's name.
        [[nodiscard]] std::u16string text() const override;
        /// The companion's level; empty for unit 0 or a unit without a companion record.
        [[nodiscard]] std::u16string right_text() const override;
        void describe(tokens_t& tokens, std::int32_t mode) const override;
        void on_entry(tokens_t& tokens) const override;
        /// The companion's sheet in the row's preview mode.
        void unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const override;

        /// Shown after the companion's own preview, in the order added.
        void add_extra_preview(std::shared_ptr<void> preview) { extra_previews_.push_back(std::move(preview)); }

        [[nodiscard]] system_t& scene() const { return *scene_; }
        [[nodiscard]] const std::weak_ptr<itemlike_menu_t>& owner() const { return owner_; }
        [[nodiscard]] std::int32_t unit_id() const { return unit_id_; }
        [[nodiscard]] std::int32_t shown_unit() const { return shown_unit_; }
        [[nodiscard]] std::int32_t preview_mode() const { return preview_mode_; }

    private:
        system_t* scene_;
        std::vector<std::shared_ptr<void>> extra_previews_;
        std::weak_ptr<itemlike_menu_t> owner_;
        std::int32_t unit_id_;
        std::int32_t shown_unit_;
        std::int32_t preview_mode_;
    };

    /// Lists the companions in the unit table's order; the menus make the row of each.
    class plugin_t : public valetslike_menu_t::plugin_t {
    public:
        using valetslike_menu_t::plugin_t::plugin_t;

        /// Centred a little left of the screen's middle, below the caption band.
        void place(menu_point_t& origin) override;
        [[nodiscard]] std::int32_t empty_text_id() const override { return empty_text; }
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        /// The menu's own row for one companion.
        [[nodiscard]] virtual std::unique_ptr<itemlike_data_t> make_valet_row(itemlike_menu_t& menu,
                                                                              std::int32_t unit_id) = 0;
    };
};

/// The companions a list shows, in order: every recruited companion that is not kept off the lists (a summoned one),
/// by its unit record's place in the unit table, those without a record last; ties keep ascending unit ids.
[[nodiscard]] std::vector<std::int32_t> listed_valets();

} // namespace velmora::camp
