#pragma once

#include "camp/menu/youriki_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

/// The rank list of one companion's youriki: each rank with the skill it teaches, the purchase of the next one, and
/// a reset after a question.
namespace velmora::camp {

class youriki_levels_t final : public menu_node_t {
public:
    static constexpr std::uint32_t name_colour = 0xFF00FFFF;
    static constexpr std::uint32_t white = 0xFFFFFFFF;
    static constexpr std::uint32_t grey = 0xFF808080;
    static constexpr std::int32_t reset_row = 62;
    static constexpr std::int32_t no_reset_row = 188;
    static constexpr std::int32_t back_row = 43;

    /// Why a rank can or cannot be bought.
    enum class state_t : std::int32_t { learnable = 0, barred = 1, reached = 2, youriki_short = 3, money_short = 4 };

    /// The payload of a rank row.
    struct skill_t {
        std::uint32_t skill_id = 0;
        const info::skillinf_t* skill = nullptr;
        state_t state = state_t::learnable;
        std::int32_t level = 0;
        std::int32_t gap = 0;
        std::int32_t requirement = 0;
        std::int32_t cost = 0;
    };

    youriki_levels_t(system_t& scene, const chain_t& parent_chain, const youriki_menu_t::data_t& row);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    [[nodiscard]] std::int32_t unit_id() const { return row_->unit_id(); }
    [[nodiscard]] const std::vector<skill_t>& skills() const { return skills_; }
    /// Whether the last build put its rows in place.
    [[nodiscard]] static bool rows_built();

private:
    void fill_rows(widget_t& widget);
    void raise(const skill_t& skill, inputter::state_t& state);
    /// A notice over the list; once it is read, the cursor's entry shows again.
    void notice(const std::u16string& text);
    void ask_reset();

    std::unique_ptr<youriki_menu_t::data_t> row_;
    std::vector<skill_t> skills_;
    std::int32_t current_ = 0;
    std::shared_ptr<void> description_;
    menu_point_t anchor_{};
};

/// The ranks of a companion as the list shows them.
[[nodiscard]] std::vector<youriki_levels_t::skill_t> youriki_skills(std::int32_t unit_id);

/// Connects the companion rows of the youriki list to the rank list.
void connect_youriki_levels();

} // namespace velmora::camp
