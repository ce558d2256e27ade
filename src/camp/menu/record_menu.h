#pragma once

#include "camp/menu/item_list.h"
#include "store/records/valet_record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The companion roster: every companion of this game, marked when met, and the player's own companions, the current
/// ones first and then those of the past. The lists only show.
namespace velmora::camp {

class record_menu_t final : public menu_node_t {
public:
    static constexpr std::int32_t font_size = 20;
    static constexpr std::uint32_t caption_colour = 0xFF00FFFF;
    static constexpr std::uint32_t decided_colour = 0xFF40FF80;

    /// The command rows, which are also their texts.
    static constexpr std::int32_t caption = 75;
    static constexpr std::int32_t roster = 76;
    static constexpr std::int32_t party = 77;
    static constexpr std::int32_t leave = 43;

    /// Whether a companion has been met, and whether it is with the player now.
    enum class kind_t : std::int32_t { not_met = 0, met = 1, current = 2 };

    /// The three numbers of a row: level, youriki and the youkon allotted.
    using values_t = std::array<std::int32_t, 3>;

    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& scene, std::int32_t unit_id, kind_t kind) : scene_(&scene), unit_id_(unit_id), kind_(kind) {}

        [[nodiscard]] key_t shortcut_key() const override { return {0, 0}; }
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override { return true; }
        [[nodiscard]] std::uint32_t colour(bool enabled) const override;
        void describe(tokens_t& tokens, std::int32_t mode) const override;
        void on_entry(tokens_t& tokens) const override { describe(tokens, 0); }
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;

        [[nodiscard]] virtual values_t values() const = 0;
        /// What the balloon shows of a companion that has been met.
        virtual void balloon_parts(tokens_t& tokens) const = 0;

        [[nodiscard]] std::int32_t unit_id() const { return unit_id_; }
        [[nodiscard]] kind_t kind() const { return kind_; }
        [[nodiscard]] system_t& scene() const { return *scene_; }

    private:
        system_t* scene_;
        std::int32_t unit_id_;
        kind_t kind_;
    };

    /// A companion of the party's records, or of this game's roster.
    class active_data_t final : public data_t {
    public:
        using data_t::data_t;

        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] values_t values() const override;
        void balloon_parts(tokens_t& tokens) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<active_data_t>(*this);
        }
    };

    /// A companion known from its saved growth only, or not met at all.
    class inactive_data_t final : public data_t {
    public:
        inactive_data_t(system_t& scene, std::int32_t unit_id, kind_t kind, const data::valet_build_t* build)
            : data_t(scene, unit_id, kind), build_(build ? *build : data::valet_build_t{}), valid_(build != nullptr) {}

        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] values_t values() const override;
        void balloon_parts(tokens_t& tokens) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<inactive_data_t>(*this);
        }

    private:
        data::valet_build_t build_;
        bool valid_;
    };

    class plugin_t final : public itemlike_plugin_t {
    public:
        enum class mode_t : std::uint8_t { roster = 0, party = 1 };

        plugin_t(system_t& scene, mode_t mode);

        [[nodiscard]] std::int32_t width() const override { return -1; }
        [[nodiscard]] std::u16string title() const override { return title_; }
        [[nodiscard]] std::u16string title_right() const override { return heads_line_; }
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] bool has_close_row() const override { return true; }

        [[nodiscard]] const std::vector<std::unique_ptr<data_t>>& entries() const { return rows_; }

    private:
        void add_roster();
        void add_party();

        mode_t mode_;
        std::u16string title_;
        std::u16string heads_line_;
        std::vector<std::unique_ptr<data_t>> rows_;
    };

    record_menu_t(system_t& scene, const chain_t& parent_chain);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

private:
    void fill_rows(widget_t& widget);

    menu_point_t place_;
};

/// A row's numbers as they stand in its right column; a companion not met shows text 192 in their place.
[[nodiscard]] std::u16string record_row_text(record_menu_t::kind_t kind, const record_menu_t::values_t& values);

/// The menu behind the records command; null for any other command.
[[nodiscard]] std::shared_ptr<node_t> make_record_menu(system_t& scene, std::int32_t command,
                                                       const node_t::chain_t& chain);

} // namespace velmora::camp
