#pragma once

#include "camp/menu/item_list.h"
#include "data/tables/skill.h"
#include "store/passives/abilities.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

/// The lists of skills and companions that the player uses, above all on a floor: the skills of the character in
/// play with those its partner lends, the deviltry skills, the placement skills, and the companions that a summoning
/// skill can call. Between expeditions the lists show, and the game-state interface refuses their rows.
namespace velmora::camp {

/// The skill ids that the lists treat apart.
namespace skill_id {
/// A skill that stands in for one still to come: it only answers with a notice.
inline constexpr std::uint32_t placeholder_group = 0x13;
/// Skills listed after the others, under their own heading.
inline constexpr std::uint32_t second_group = 0x14;
inline constexpr std::uint32_t summon = 0x1000002C;
inline constexpr std::uint32_t food_to_sweets = 0x10050008;
/// What a row of a normal-attack skill registers as its shortcut.
inline constexpr std::uint32_t normal_attack_key = 0x10000001;
} // namespace skill_id

/// The general texts of the lists.
namespace skill_text {
inline constexpr std::int32_t row_prefix = 18;
inline constexpr std::int32_t skills_title = 37;
inline constexpr std::int32_t devil_title = 38;
inline constexpr std::int32_t repos_title = 60;
inline constexpr std::int32_t skills_page = 128;
inline constexpr std::int32_t summon_page = 129;
inline constexpr std::int32_t companion_level = 130;
inline constexpr std::int32_t devil_free = 137;
inline constexpr std::int32_t cost_of_all = 169;
inline constexpr std::int32_t second_group_heading = 193;
/// A format with the partner's name; its fourth text is the placeholder's notice.
inline constexpr std::int32_t lent_heading = 194;
inline constexpr std::size_t placeholder_notice = 3;
} // namespace skill_text

/// The top byte of a skill id.
[[nodiscard]] constexpr std::uint32_t skill_group(std::uint32_t id) {
    return id >> 24;
}

/// Whether the chosen difficulty lets skills be used for nothing.
[[nodiscard]] bool skill_costs_waived();

/// The character the player plays now (10 or 20), 0 when the store says none.
[[nodiscard]] std::int32_t current_race();
/// The other of the two player characters; 0 for any other race.
[[nodiscard]] std::int32_t partner_race(std::int32_t race);

struct skill_menu_t {
    /// One skill of the character in play or of its partner.
    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& scene, std::uint32_t skill_id);

        [[nodiscard]] key_t shortcut_key() const override;
        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override;
        [[nodiscard]] bool registrable() const override { return !is_placeholder_; }
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override;

        [[nodiscard]] system_t& scene() const { return *scene_; }
        [[nodiscard]] std::uint32_t skill_id() const { return skill_id_; }
        [[nodiscard]] const info::skillinf_t* skill() const { return skill_; }
        [[nodiscard]] bool cost_waived() const { return cost_waived_; }

    private:
        system_t* scene_;
        std::uint32_t skill_id_;
        const info::skillinf_t* skill_;
        bool cost_waived_;
        bool is_summon_;
        bool is_placeholder_;
        /// The description, kept from the first time the cursor came here.
        mutable std::shared_ptr<void> description_;
    };

    class plugin_t : public itemlike_plugin_t {
    public:
        using itemlike_plugin_t::itemlike_plugin_t;

        /// As many as the lists and their headings need, up to 15.
        [[nodiscard]] std::int32_t rows() const override;
        [[nodiscard]] std::int32_t width() const override { return -1; }
        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] std::int32_t initial_index() const override { return std::exchange(initial_index_, -1); }
        [[nodiscard]] bool has_close_row() const override { return true; }
        [[nodiscard]] bool rebuild_on_switch(itemlike_menu_t& /*menu*/) const override { return true; }
        [[nodiscard]] bool number_keys_register() const override { return true; }

        /// The character's own skills, read once for each character met.
        [[nodiscard]] const data::ability_list_t& own_list() const;
        /// What the partner lends the character in play, worked out once for both.
        [[nodiscard]] const data::ability_list_t& shared_list() const;

    private:
        mutable std::int32_t initial_index_ = -1;
        mutable std::map<std::int32_t, data::ability_list_t> own_;
        mutable std::map<std::int32_t, data::ability_list_t> shared_;
    };
};

struct devil_menu_t {
    /// One deviltry skill, with the share of the gauge that it costs.
    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& scene, std::uint32_t skill_id, bool usable);

        [[nodiscard]] key_t shortcut_key() const override { return {skill_id_, 0}; }
        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override;
        [[nodiscard]] bool registrable() const override { return true; }
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<data_t>(*this);
        }

        [[nodiscard]] const info::skillinf_t* skill() const { return skill_; }
        [[nodiscard]] bool usable() const { return usable_; }

    private:
        system_t* scene_;
        std::uint32_t skill_id_;
        const info::skillinf_t* skill_;
        bool usable_;
    };

    class plugin_t : public itemlike_plugin_t {
    public:
        using itemlike_plugin_t::itemlike_plugin_t;

        [[nodiscard]] std::int32_t rows() const override { return -1; }
        [[nodiscard]] std::int32_t width() const override { return -1; }
        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] std::int32_t initial_index() const override { return std::exchange(initial_index_, -1); }
        [[nodiscard]] bool has_close_row() const override { return true; }
        [[nodiscard]] bool rebuild_on_switch(itemlike_menu_t& /*menu*/) const override { return true; }
        [[nodiscard]] bool number_keys_register() const override { return true; }

    private:
        mutable std::int32_t initial_index_ = -1;
    };
};

struct repos_menu_t {
    /// A skill that places the companions.
    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& scene, std::uint32_t skill_id);

        [[nodiscard]] key_t shortcut_key() const override { return {skill_id_, 0}; }
        [[nodiscard]] std::u16string text() const override;
        [[nodiscard]] std::u16string right_text() const override { return {}; }
        /// Only with companions in the party.
        [[nodiscard]] bool enabled() const override;
        [[nodiscard]] bool registrable() const override { return true; }
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<data_t>(*this);
        }

        [[nodiscard]] const info::skillinf_t* skill() const { return skill_; }

    private:
        system_t* scene_;
        std::uint32_t skill_id_;
        const info::skillinf_t* skill_;
    };

    class plugin_t : public itemlike_plugin_t {
    public:
        using itemlike_plugin_t::itemlike_plugin_t;

        [[nodiscard]] std::int32_t rows() const override { return -1; }
        [[nodiscard]] std::int32_t width() const override { return -1; }
        [[nodiscard]] std::u16string title() const override;
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] std::int32_t initial_index() const override { return std::exchange(initial_index_, -1); }
        [[nodiscard]] bool has_close_row() const override { return true; }
        [[nodiscard]] bool number_keys_register() const override { return true; }

    private:
        mutable std::int32_t initial_index_ = -1;
    };

    /// The placement skill as its description shows it: a placement by the skill's own parameter.
    [[nodiscard]] static info::skillinf_t described(const info::skillinf_t& skill);
};

struct summon2_menu_t {
    /// A companion that the summoning skill can call.
    class data_t : public itemlike_data_t {
    public:
        /// The skill is null when it cannot be used now.
        data_t(system_t& scene, std::int32_t unit_id, const info::skillinf_t* skill);

        [[nodiscard]] key_t shortcut_key() const override;
        [[nodiscard]] std::u16string text() const override;
        /// The companion's level.
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override;
        /// Yellow for a companion already on the floor.
        [[nodiscard]] std::uint32_t colour(bool enabled) const override;
        void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
        void on_entry(tokens_t& tokens) const override;
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
            return std::make_unique<data_t>(*this);
        }

        [[nodiscard]] std::int32_t unit_id() const { return unit_id_; }
        [[nodiscard]] const info::skillinf_t* skill() const { return skill_; }

    private:
        system_t* scene_;
        std::int32_t unit_id_;
        const info::skillinf_t* skill_;
    };

    class plugin_t : public itemlike_plugin_t {
    public:
        explicit plugin_t(system_t& scene, std::uint32_t skill_id = skill_id::summon);

        [[nodiscard]] float child_x(float left, float /*width*/, float /*offset*/) const override { return left + 68; }
        void after_build(widget_t& widget) override;
        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        void fill(widget_t& widget, itemlike_menu_t& menu) override;
        [[nodiscard]] bool has_close_row() const override { return true; }
        [[nodiscard]] bool rebuild_on_switch(itemlike_menu_t& /*menu*/) const override { return true; }

        [[nodiscard]] std::uint32_t skill_id() const { return skill_id_; }

    private:
        std::uint32_t skill_id_;
        const info::skillinf_t* skill_;
        /// Held while the list is open.
        std::shared_ptr<void> handle_;
    };
};

/// Lets the skill commands open their lists, keeping what the command plugin hook already answers.
void connect_skill_lists();

} // namespace velmora::camp
