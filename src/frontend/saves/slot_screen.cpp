/*
 * Runs a screen of slot cards as three grids: page tabs, tools and the cards themselves. The grids
 * send their input through steer, which turns pages and moves the focus between them, and leaves
 * the rest to the grid. page_ decides which slots are shown, and refresh rebuilds cards_ from it
 * through the derived class's card_of. A chosen card or tool goes to the derived class as on_slot
 * or on_tool.
 */
#include "frontend/saves/slot_screen.h"

#include "platform/os/format.h"
#include "scenario/state/reader_input.h"

#include <algorithm>
#include <utility>

namespace frontend {
namespace {

using menu2::CMenu2;
using menu2::GridT;
using menu2::Input_ID;

// In these grids rows lie side by side and columns run downwards, as steer shows: Left and Right
// change the row. The cards are thus two across and five down, and the sixth card of a page heads
// the right half.
constexpr GridT card_cells{2, 5};
constexpr slot_t cards_a_page = card_cells.row * card_cells.column;

constexpr math::rectf_t panel_area{60, 40, 1220, 680};
constexpr math::rectf_t heading_area{80, 46, 330, 98};
constexpr math::rectf_t card_area{70, 108, 1210, 618};
constexpr math::rectf_t hint_area{80, 628, 660, 672};
constexpr math::rectf_t tab_line{0, 52, 1207, 96};
constexpr math::rectf_t tool_line{0, 628, 1207, 672};
constexpr float tab_width = 72;
constexpr float tool_width = 132;
constexpr gfx::color_t marked_color = 0x40ffd479;

/// Room for so many cells at the right end of a line.
math::rectf_t strip(math::rectf_t line, std::size_t count, float width) {
    // The right edge stays put: four tools of 132 start at 1207 - 528 = 679, just clear of the
    // hint, which ends at 660. A fifth would run into it.
    line.left = line.right - static_cast<float>(count) * width;
    return line;
}

// The first slot alone decides the name, so a page that mixed kinds of slots would be named after
// the first kind.
std::u16string page_name(std::int32_t page) {
    const slot_t first = page * cards_a_page;
    if (velmora::data::is_user_slot(first)) {
        return os::format(u"%d", page + 1);
    }
    return text_of(velmora::data::is_auto_slot(first) ? text_t::auto_page : text_t::interrupt_page);
}

math::rectf_t rect_of(const menu2::text_cell_t& cell) {
    return math::rectf_t{0, 0, cell.size.x, cell.size.y}.moved(cell.position);
}

void draw_strip_item(const CMenu2& grid, const menu2::CMenu2Item::SDrawParam& param) {
    // The colour doubles as the mark: mark_item sets accent on the marked item and white on the
    // others.
    if (param.item.color() == palette::accent) {
        fill(inset(rect_of(param.area), on_screen(2)), marked_color);
    }
    menu2::CMenu2Item::CDefaultDraw()(grid, param);
}

// No value, or a row past the end, leaves every item unmarked.
void mark_item(CMenu2& grid, std::optional<std::int32_t> marked) {
    for (std::int32_t row = 0; row < grid.GetRowCount(); ++row) {
        grid.GetItemAt(row, 0)->SetColor(row == marked ? palette::accent : palette::white);
    }
}

void focus(CMenu2& grid, GridT cell) {
    grid.Raise();
    if (!grid.SetCursor(cell)) {
        scenario::play_system_sound(scenario::cursor_sound);
    }
    grid.PlacePointerAtCursor(true, true);
}

} // namespace

// The page count rounds up: 21 slots give (21 + 9) / 10 = 3 pages. The grids' initializers use
// page_count_, tools_ and pen_, so those must stay declared before the grids. No cards are made
// here, because card_of is still pure virtual at this point; the derived constructor does that
// through go_to.
slot_screen_t::slot_screen_t(text_t heading, slot_t slot_count, std::vector<text_t> tools)
    : heading_(heading), slot_count_(slot_count), page_count_((slot_count + cards_a_page - 1) / cards_a_page),
      tools_(std::move(tools)), tab_grid_(add_grid(strip(tab_line, static_cast<std::size_t>(page_count_), tab_width),
                                                   {page_count_, 1}, pen_, [this](GridT cell) { turn_to(cell.row); })),
      tool_grid_(add_grid(strip(tool_line, tools_.size(), tool_width), {static_cast<std::int32_t>(tools_.size()), 1},
                          pen_, [this](GridT cell) { on_tool(tools_[static_cast<std::size_t>(cell.row)]); })),
      card_grid_(add_grid(card_area, card_cells, pen_, [this](GridT cell) { choose_card(cell); })) {
    set_area(panel_area);
    for (std::int32_t page = 0; page < page_count_; ++page) {
        tab_grid_.SetEditRow(page);
        tab_grid_.AppendItem(button_item(page_name(page)));
    }
    for (std::int32_t row = 0; const text_t tool : tools_) {
        tool_grid_.SetEditRow(row++);
        tool_grid_.AppendItem(button_item(text_of(tool)));
    }
    for (std::int32_t row = 0; row < card_cells.row; ++row) {
        card_grid_.SetEditRow(row);
        card_grid_.ResizeItems(card_cells.column);
    }
    for (CMenu2* grid : {&tab_grid_, &tool_grid_, &card_grid_}) {
        grid->InputFunc = [this](CMenu2& asking, const menu2::input_t& input) { return steer(asking, input); };
        grid->DrawItemFunc = draw_strip_item;
    }
    // Has to follow the loop, which gives all three grids the strip's drawing.
    card_grid_.DrawItemFunc = [this](const CMenu2&, const auto& param) { draw_card(param); };
    tab_grid_.CancelPlacement();
    tool_grid_.CancelPlacement();
}

// Slot 27 is on page 2, at row 27 % 10 / 5 = 1 and column 27 % 5 = 2. The slot must lie in 0 to
// slot_count_ - 1.
void slot_screen_t::go_to(slot_t slot) {
    page_ = slot / cards_a_page;
    card_grid_.SetCursorAt(slot % cards_a_page / card_cells.column, slot % card_cells.column);
    refresh();
}

// The last page may get fewer than ten cards. Making a card reads its thumbnail file, and clearing
// the list ends the life of any pointer from card_at.
void slot_screen_t::refresh() {
    cards_.clear();
    for (slot_t slot = page_ * cards_a_page; slot < std::min((page_ + 1) * cards_a_page, slot_count_); ++slot) {
        cards_.push_back(card_of(slot));
    }
    mark_item(tab_grid_, page_);
}

void slot_screen_t::mark_tool(std::optional<text_t> tool) {
    // Without a tool, find returns the end, an index past the last row, so nothing is marked.
    mark_item(tool_grid_, static_cast<std::int32_t>(std::ranges::find(tools_, tool) - tools_.begin()));
    card_grid_.Raise();
}

const slot_card_t* slot_screen_t::card_at(GridT cell) const {
    const auto index = static_cast<std::size_t>(cell.row * card_cells.column + cell.column);
    return index < cards_.size() ? &cards_[index] : nullptr;
}

void slot_screen_t::choose_card(GridT cell) {
    if (const slot_card_t* card = card_at(cell)) {
        // Both values are copied out before the call, since on_slot may refresh and destroy the
        // card.
        on_slot(card->slot(), card->exists());
    }
}

void slot_screen_t::turn_to(std::int32_t page) {
    // Wraps at both ends: with three pages, -1 becomes 2 and 3 becomes 0. Adding the count first
    // keeps the remainder from being negative.
    page_ = (page + page_count_) % page_count_;
    scenario::play_system_sound(scenario::cursor_sound);
    refresh();
}

// None means that the key was dealt with here; Keep leaves it to the grid.
Input_ID slot_screen_t::steer(CMenu2& grid, const menu2::input_t& input) {
    const GridT cursor = grid.GetCursor();
    const GridT card = card_grid_.GetCursor();
    const bool on_cards = &grid == &card_grid_;
    const bool on_tabs = &grid == &tab_grid_;
    const GridT last{card_cells.row - 1, card_cells.column - 1};

    using enum Input_ID;
    switch (input.id) {
    case PageUp:
    case WheelUp: turn_to(page_ - 1); return None;
    case PageDown:
    case WheelDown: turn_to(page_ + 1); return None;
    case Left:
    case Right:
        if (const bool right = input.id == Right; on_tabs || (on_cards && cursor.row == (right ? last.row : 0))) {
            turn_to(page_ + (right ? 1 : -1));
            // Runs after turn_to, so page_ is already the new page. On the cards the cursor enters
            // from the opposite side, row 1 becoming row 0, at the same height.
            focus(grid, {on_tabs ? page_ : last.row - cursor.row, cursor.column});
            return None;
        }
        return Keep;
    case Up:
    case Down:
        if (const bool down = input.id == Down; !on_cards) {
            // Down from the tabs or the tools enters the cards at the top and Up at the bottom,
            // which closes the three grids into a ring.
            focus(card_grid_, {card.row, down ? 0 : last.column});
        } else if (cursor.column != (down ? last.column : 0)) {
            return Keep;
        } else if (!input.repeat) {
            // Only a fresh press leaves the cards; a key held down stops at their edge.
            down ? focus(tool_grid_, tool_grid_.GetCursor()) : focus(tab_grid_, {page_, 0});
        }
        return None;
    default: return Keep;
    }
}

void slot_screen_t::draw() const {
    heading_pen_.write(on_screen(heading_area), text_of(heading_), palette::accent);
    pen_.write(on_screen(hint_area), hint(), palette::soft_text);
}

void slot_screen_t::draw_card(const menu2::CMenu2Item::SDrawParam& param) const {
    // Cells past the last slot have no card and stay blank.
    if (const slot_card_t* card = card_at(param.cell)) {
        card->draw(rect_of(param.area), card_pens_);
    }
}

} // namespace frontend
