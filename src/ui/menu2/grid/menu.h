#pragma once

#include "ui/menu2/grid/chrome.h"
#include "ui/menu2/grid/cursor.h"
#include "ui/menu2/grid/input.h"
#include "ui/menu2/grid/layout.h"
#include "ui/menu2/grid/rows.h"
#include "ui/menu2/root/advancable.h"
#include "ui/menu2/root/pointer_shape.h"
#include "ui/menu2/root/widget.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace menu2 {

/// How the cursor of a grid menu makes a move.
struct move_t {
    /// The view scrolls along, so that the cursor keeps its place on the screen.
    bool keep_view = false;
    /// It may go round the end, if the menu's options allow that.
    bool wrap = false;
    /// The pointer follows.
    bool warp = false;
    /// When only skipped items lie that way, they are scrolled into view.
    bool reveal = false;
};

/// The grid menu: cells in rows (see GridT), a cursor, scrolling, and callbacks for its owner. Make it with
/// std::make_shared, and close it by letting go of it. Any callback may do that, but none may replace itself.
///
/// Changes cost nothing until the menu is next asked, drawn or given input. So queries that are not const may first
/// move the cursor or the view, and call back.
class CMenu2 : public CWidget, public CAdvancable, public CHasChangeMouseCursor {
public:
    /// `decided` is false for Cancel. The cell is the cursor's, or null: see the options and the item flags.
    using activate_t = std::function<void(CMenu2&, bool decided, const GridT* cell, bool by_mouse)>;
    /// Answers the input to use instead: Keep for the same, None to swallow it.
    using filter_t = std::function<Input_ID(CMenu2&, const input_t&)>;

    enum class scroll_to_t { cursor, end, top };

    struct move_result_t {
        bool accepted = false;
        bool changed = false;
    };

    struct clipped_rect_t {
        math::rectf_t whole;
        math::rectf_t clipped;
        bool visible = false;
    };

    explicit CMenu2(math::vec2_t position = all_automatic, math::vec2_t size = all_automatic, activate_t activate = {});
    ~CMenu2() override;

    grid_options_t options;

    activate_t ActivateFunc;
    /// The items are still there.
    std::function<void(CMenu2&)> DestroyFunc;
    /// For every pointer move. False keeps the move from the menu, and ends a press.
    std::function<bool(CMenu2&, math::point_t pointer, const hit_t&)> PointerFunc;
    /// An answer from this one is not remapped for a plain list.
    filter_t InputFunc;
    /// Sees the input as it is about to be executed.
    filter_t InputAfterFunc;
    /// False says that the pointer is not on the cell after all.
    std::function<bool(CMenu2&, const GridT&, const math::rectf_t& area, math::point_t pointer)> HitFunc;
    std::function<void(CMenu2&, const GridT&)> CursorFunc;
    std::function<void(CMenu2&, math::vec2_t requested, math::vec2_t applied)> ScrollFunc;
    std::function<void(CMenu2&, bool active)> ActiveFunc;
    std::function<void(CMenu2&, bool in_front)> FrontGroupFunc;
    std::function<void(CMenu2&, double seconds)> AdvanceFunc;
    std::function<void(const CMenu2&, const CMenu2Item::SDrawParam&)> DrawItemFunc = CMenu2Item::CDefaultDraw{};
    /// When the pointer comes onto an item. Answers the id of a balloon, or 0.
    std::function<std::uint32_t(const CMenu2&, const CMenu2Item::SBalloonParam&)> BalloonFunc =
        CMenu2Item::CDefaultBalloon{};
    /// False leaves out all the rest, PostDrawFunc too.
    std::function<bool(const CMenu2&, bool mask_pass)> PreDrawFunc;
    std::function<void(const CMenu2&, bool mask_pass)> PostDrawFunc;

    // Rows and items. What names no row is about the edit row.

    [[nodiscard]] const grid_rows_t& rows() const { return rows_; }
    [[nodiscard]] std::int32_t GetRowCount() const { return rows_.row_count(); }
    [[nodiscard]] std::int32_t GetColumnCount() const { return rows_.column_count(); }
    [[nodiscard]] bool HasRowTitles() const { return rows_.has_row_titles(); }
    /// False when that would take the edit row away.
    bool SetRowCount(std::uint32_t count);
    /// False when there is no such row.
    bool SetRowTitle(CMenu2Item title, std::int32_t row);
    [[nodiscard]] std::int32_t GetEditRow() const { return rows_.edit_row(); }
    /// GridT::header chooses the header items.
    void SetEditRow(std::int32_t row) { rows_.set_edit_row(row); }

    CMenu2Item& AppendItem(CMenu2Item item);
    /// Cuts the row back, or fills it up with copies.
    void ResizeItems(std::uint32_t count, const CMenu2Item& filler = {});
    void ClearItems() { ResizeItems(0); }
    /// The row titles too. The rows stay.
    void ClearAllItems();
    void SetOutlineColor(gfx::color_t color) { rows_.set_outline_color(color); }

    [[nodiscard]] const items_t& EditRowItems() const { return rows_.edit_items(); }
    [[nodiscard]] std::int32_t GetRowItemCount() const { return static_cast<std::int32_t>(EditRowItems().size()); }
    /// Null where there is none, like those below.
    [[nodiscard]] const CMenu2Item* GetItem(GridT cell) const { return rows_.item(cell); }
    // For changing items. The menu then checks its cursor again.
    [[nodiscard]] CMenu2Item* GetItemAt(std::int32_t row, std::int32_t column);
    [[nodiscard]] CMenu2Item* GetRowItem(std::int32_t index) { return GetItemAt(GetEditRow(), index); }
    [[nodiscard]] CMenu2Item* GetCursorItem();
    [[nodiscard]] items_t::iterator RowBegin();
    [[nodiscard]] items_t::iterator RowEnd();

    // Looks

    /// Made on first use. Null if that fails.
    [[nodiscard]] const std::shared_ptr<D3DFont>& GetFont() const;
    // Sizes that were measured stay, until they are set to automatic again.
    void SetFont(std::shared_ptr<D3DFont> font) { font_ = std::move(font); }
    void SetFontSize(std::int32_t size);
    [[nodiscard]] const std::shared_ptr<CCursorAppearance>& GetCursorAppearance() const { return cursor_.appearance(); }
    /// Null draws no cursor.
    void SetCursorAppearance(std::shared_ptr<CCursorAppearance> appearance);
    void RestartCursor() { cursor_.restart(); }
    [[nodiscard]] grid_chrome_t& chrome() { return chrome_; }
    [[nodiscard]] const grid_chrome_t& chrome() const { return chrome_; }
    /// Blurs what lies behind a standard frame.
    void SetBackdrop(bool on);

    // Shape, layout and scrolling

    [[nodiscard]] const grid_shape_t& shape() const { return shape_; }
    void SetShape(const grid_shape_t& shape);
    void SetPosition(math::vec2_t position) { set_shape_part(&grid_shape_t::position, position); }
    void SetSize(math::vec2_t size) { set_shape_part(&grid_shape_t::size, size); }
    void SetHeaderSize(math::vec2_t size) { set_shape_part(&grid_shape_t::header, size); }
    void SetPitch(math::vec2_t pitch) { set_shape_part(&grid_shape_t::pitch, pitch); }
    /// Replaces the automatic values of the shape now. Drawing does so too.
    void ResolveAutoSize();

    /// Brings the layout and the cursor up to date.
    void Refresh();
    void LayoutChrome();
    /// As it was last brought up to date, which it is while the menu is being drawn.
    [[nodiscard]] const grid_layout_t& layout() const { return layout_; }
    [[nodiscard]] math::vec2_t GetPitch();
    [[nodiscard]] GridT GetPageSize();
    [[nodiscard]] math::rectf_t GetCellRect(GridT cell);
    [[nodiscard]] clipped_rect_t GetCellRectClipped(GridT cell);
    /// With `outside_counts`, a miss is `outside` rather than `nothing`. Nothing is hit while the pointer glides.
    [[nodiscard]] hit_t HitTest(math::point_t point, bool outside_counts = false);

    /// The requested scroll.
    [[nodiscard]] math::vec2_t GetScroll();
    /// Whether that has changed.
    bool SetScroll(math::vec2_t scroll);
    /// The margin is the share of the view to keep between the cell and the edges, where the content allows.
    void ScrollIntoView(GridT cell, float margin = 0);

    // The cursor. What answers a bool says whether it has moved.

    [[nodiscard]] GridT GetCursor();
    [[nodiscard]] GridT GetPreviousCursor() const { return cursor_.previous(); }
    /// Goes to the nearest cell that it may rest on.
    bool SetCursor(GridT target, bool scroll = true);
    bool SetCursorAt(std::int32_t row, std::int32_t column, bool scroll = true) {
        return SetCursor({row, column}, scroll);
    }
    /// Goes to exactly this cell or not at all.
    move_result_t TryMoveTo(GridT cell, move_t how, scroll_to_t scroll_to = scroll_to_t::cursor);
    bool MoveRow(std::int32_t delta, move_t how = {}) { return move(axis_t::horizontal, delta, how); }
    bool MoveItem(std::int32_t delta, move_t how = {}) { return move(axis_t::vertical, delta, how); }
    bool ScrollRows(std::int32_t delta, bool warp) { return MoveRow(delta, {.keep_view = true, .warp = warp}); }
    bool ScrollItems(std::int32_t delta, bool warp) { return MoveItem(delta, {.keep_view = true, .warp = warp}); }
    /// It glides there unless `now`. Without `force`, only if the player lets menus move the pointer.
    void PlacePointerAtCursor(bool now, bool force);

    // Input

    /// Carries an input out, past the filters. True when the cursor has moved, or the turn has gone to a grid menu.
    bool ExecuteInput(input_t input);
    void Activate(bool decided, const GridT* cell, bool by_mouse);
    void SetHover(GridT cell);
    void SetLongCancel(bool on) { CLongCancel::Hold(long_cancel_, on); }
    /// As of the root's last notification.
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] draw_state_t GetDrawState() const;

    // What the root calls

    [[nodiscard]] bool UsesLongCancel() const override { return long_cancel_ != nullptr; }
    bool PlacePointer(bool at_once, bool force) override;
    void Draw(bool mask_pass) override;
    std::uint32_t HandleEvent(const event_t& event, std::uint32_t state) override;
    void OnFrontGroupChanged(bool in_front) override;
    void OnActiveChanged(bool active) override;
    void Advance(double seconds) override;

private:
    /// Hold this through anything that may call back and then goes on.
    [[nodiscard]] std::shared_ptr<CWidget> keep_alive() { return weak_from_this().lock(); }

    void set_shape_part(math::vec2_t grid_shape_t::*part, math::vec2_t value);
    void items_changed();
    void LayoutRows();
    void LayoutPage();

    bool move(axis_t axis, std::int32_t delta, move_t how);
    void reveal_end(bool forward, bool warp);
    void scroll_to_item(std::int32_t item);
    bool focus_neighbour(bool forward, bool warp);
    void activate_at_cursor(bool decided, bool by_mouse);

    void PrepareDraw();
    void draw_content(D3DFont& font);

    grid_rows_t rows_;
    grid_shape_t shape_;
    grid_layout_t layout_;
    grid_chrome_t chrome_;
    grid_cursor_t cursor_;
    grid_input_t input_{*this};
    mutable std::shared_ptr<D3DFont> font_;
    std::shared_ptr<CLongCancel> long_cancel_;
    bool active_ = false;

    // What is to be worked out again.
    bool layout_stale_ = true;
    bool scroll_stale_ = true;
    bool cursor_stale_ = true;
};

} // namespace menu2
