#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "store/records/small_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::info {
struct skillinf_t;
}

/// The shortcut screen that a floor opens: the ten slots of the player character in play, each used as the
/// belongings or the skill lists would use what it holds. A slot's own shortcut key uses it at once.
namespace velmora::camp {

/// What a slot's id names, by its top byte: skills, deviltry skills, or else an item.
enum class shortcut_holds_t { item, skill, deviltry };
[[nodiscard]] shortcut_holds_t shortcut_holds(std::int32_t id);

/// The record of the belongings that a slot of the character `race` uses, or -1. A piece of equipment is the one with
/// the slot's level, the character's own first; any other item is its smallest identified stack, the first of equal
/// ones.
[[nodiscard]] std::int32_t shortcut_item_index(const data::shortcut_entry_t& entry, std::int32_t race);

/// The ten slots of one character; of anyone else, none.
[[nodiscard]] const data::shortcut_row_t* shortcut_row_of(std::int32_t race);

struct shortcuts_menu_t {
    /// How an item of the belongings in a slot would be used, worked out once a row.
    enum class use_t : std::int32_t {
        unknown = 0,
        refused = 1,
        appraise = 2,
        unusable_target = 3,
        extra = 4,
        direct = 5,
        equip = 6,
        unequip = 7,
        throw_first = 8,
        throw_second = 9,
        throw_third = 10,
        transfer = 11,
    };

    /// A slot that holds an item of the belongings.
    class have_data_t final : public belongings_item_data_t {
    public:
        have_data_t(system_t& scene, const data::item_record_t& item, std::int32_t index, std::int32_t number)
            : belongings_item_data_t(scene, item, index), number_(number) {}
        have_data_t(const have_data_t& other)
            : belongings_item_data_t(other), number_(other.number_), use_(use_t::unknown) {}
        have_data_t& operator=(const have_data_t&) = delete;

        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override { return {}; }
        [[nodiscard]] bool enabled() const override { return use() != use_t::refused; }
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<have_data_t>(*this);
        }

        [[nodiscard]] use_t use() const;
        [[nodiscard]] std::int32_t index() const { return holding().index; }

    private:
        [[nodiscard]] use_t work_out_use() const;

        std::int32_t number_;
        mutable use_t use_ = use_t::unknown;
    };

    /// A slot whose item is no longer carried: it shows, and cannot be chosen.
    class devoid_data_t final : public item_data_t {
    public:
        devoid_data_t(system_t& scene, const data::item_record_t& view, std::int32_t number)
            : item_data_t(scene, view), number_(number) {}

        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override { return {}; }
        [[nodiscard]] bool enabled() const override { return false; }
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<devoid_data_t>(*this);
        }

    private:
        std::int32_t number_;
    };

    class empty_data_t final : public itemlike_data_t {
    public:
        explicit empty_data_t(std::int32_t number) : number_(number) {}

        [[nodiscard]] key_t shortcut_key() const override { return {0, 0}; }
        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override { return {}; }
        [[nodiscard]] bool enabled() const override { return false; }
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& /*tokens*/) const override {}
        result_id decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/, const inputter::state_t& /*state*/,
                         bool /*by_mouse*/) const override {
            return io_t::result_refused;
        }
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<empty_data_t>(*this);
        }

    private:
        std::int32_t number_;
    };

    /// Which skill list a skill slot behaves as.
    enum class skill_list_t { skills, deviltry, placement, summon };

    /// A slot that holds a skill: its tests, colour, previews and actions are those of the row in its skill list.
    class skill_data_t final : public itemlike_data_t {
    public:
        struct setup_t {
            skill_list_t list = skill_list_t::skills;
            std::int32_t skill_id = 0;
            const info::skillinf_t* record = nullptr;
            bool available = false;
            /// Of a deviltry skill: offered as usable.
            bool usable = true;
            /// Of a summoning: the companion.
            std::int32_t unit_id = 0;
        };

        skill_data_t(system_t& scene, std::int32_t number, const setup_t& setup);
        skill_data_t(const skill_data_t& other);
        skill_data_t& operator=(const skill_data_t&) = delete;
        ~skill_data_t() override;

        [[nodiscard]] key_t shortcut_key() const override { return row_->shortcut_key(); }
        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override { return {}; }
        [[nodiscard]] bool enabled() const override { return setup_.available && row_->enabled(); }
        [[nodiscard]] bool registrable() const override { return row_->registrable(); }
        [[nodiscard]] std::uint32_t colour(bool enabled) const override { return row_->colour(enabled); }
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override {
            return row_->decide(menu, cell, state, by_mouse);
        }
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<skill_data_t>(*this);
        }

        [[nodiscard]] const setup_t& setup() const { return setup_; }

    private:
        std::int32_t number_;
        setup_t setup_;
        /// The row that its skill list would show.
        std::unique_ptr<itemlike_data_t> row_;
    };

    class plugin_t final : public itemlike_plugin_t {
    public:
        static constexpr menu_point_t place_at{160, 140};
        static constexpr std::int32_t title_text = 50;

        /// `initial_row` is the row that the first build puts the cursor on; -1 for none.
        plugin_t(system_t& scene, std::int32_t initial_row) : itemlike_plugin_t(scene), initial_row_(initial_row) {}

        void place(menu_point_t& origin) override { origin = place_at; }
        [[nodiscard]] std::u16string title() const override;
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] std::int32_t initial_index() const override;
        [[nodiscard]] bool has_close_row() const override { return true; }
        [[nodiscard]] bool number_keys_decide() const override { return true; }
        [[nodiscard]] bool rebuild_on_switch(itemlike_menu_t& /*menu*/) const override { return true; }
        [[nodiscard]] bool number_keys_register() const override { return false; }
        [[nodiscard]] bool shows_balloon() const override { return false; }

    private:
        mutable std::int32_t initial_row_;
    };
};

/// The row of one slot, as the list shows it.
[[nodiscard]] std::unique_ptr<itemlike_data_t> make_shortcut_row(system_t& scene, std::int32_t race, std::int32_t slot);

} // namespace velmora::camp
