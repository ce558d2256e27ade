#pragma once

#include "frontend/menus/toplevel.h"
#include "frontend/saves/flows.h"
#include "frontend/saves/slot_card.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

/// Slots as pages of ten cards, with a tab for each page above and a strip of tools below. The arrow keys lead from
/// each of the three to the next.
class slot_screen_t : public toplevel_menu_t {
protected:
    /// It shows the slots below `slot_count`.
    slot_screen_t(text_t heading, slot_t slot_count, std::vector<text_t> tools);

    /// Turns to the slot's page, and puts the cursor on it. The derived constructor ends with this.
    void go_to(slot_t slot);
    /// Makes the page's cards anew.
    void refresh();
    /// Marks a tool as the one in use, and gives the cards the input.
    void mark_tool(std::optional<text_t> tool);

    [[nodiscard]] virtual slot_card_t card_of(slot_t slot) const = 0;
    [[nodiscard]] virtual std::u16string hint() const = 0;
    virtual void on_slot(slot_t slot, bool exists) = 0;
    virtual void on_tool(text_t tool) = 0;

private:
    void draw() const override;
    void draw_card(const menu2::CMenu2Item::SDrawParam& param) const;
    [[nodiscard]] const slot_card_t* card_at(menu2::GridT cell) const;
    void choose_card(menu2::GridT cell);
    void turn_to(std::int32_t page);
    [[nodiscard]] menu2::Input_ID steer(menu2::CMenu2& grid, const menu2::input_t& input);

    const text_t heading_;
    const slot_t slot_count_;
    const std::int32_t page_count_;
    const std::vector<text_t> tools_;
    const pen_t heading_pen_{30};
    const pen_t pen_{22};
    const slot_card_t::pens_t card_pens_;

    // The last one made is the first to be active.
    menu2::CMenu2& tab_grid_;
    menu2::CMenu2& tool_grid_;
    menu2::CMenu2& card_grid_;

    std::int32_t page_ = 0;
    std::vector<slot_card_t> cards_;
};

} // namespace frontend
