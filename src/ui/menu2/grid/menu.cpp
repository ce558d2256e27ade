/*
 * Keeps the rows, shape, scroll and cursor of a grid menu in step by putting work off: changes
 * raise stale flags, and queries settle them before they answer. The flags are worked off in a
 * fixed order, each stage running the one before it: LayoutRows, then LayoutPage for the scroll,
 * then Refresh for the cursor. The last two can run the owner's callbacks, and those may let go of
 * the menu, so methods that go on afterwards hold the result of keep_alive.
 */
#include "ui/menu2/grid/menu.h"

#include "process/cursor/auto_move.h"
#include "ui/menu2/root/widgets.h"
#include "ui/menu2/text/shared_font.h"

#include <utility>

namespace menu2 {

CMenu2::CMenu2(math::vec2_t position, math::vec2_t size, activate_t activate)
    : ActivateFunc(std::move(activate)), shape_{.position = position, .size = size} {
    SetCursorAppearance(std::make_shared<CStandardCursorAppearance>());
}

CMenu2::~CMenu2() {
    // Runs before the members are destroyed. keep_alive gives null from here on, so the event
    // methods that test it no longer call back.
    if (DestroyFunc) {
        DestroyFunc(*this);
    }
}

void CMenu2::items_changed() {
    layout_stale_ = true;
    cursor_stale_ = true;
    input_.pointer().clear_hover();
}

bool CMenu2::SetRowCount(std::uint32_t count) {
    const std::int32_t before = rows_.row_count();
    const bool accepted = rows_.set_row_count(count);
    // Compares the counts rather than trusting `accepted`, so asking for the number already there
    // leaves hover, layout and cursor alone.
    if (rows_.row_count() != before) {
        items_changed();
    }
    return accepted;
}

bool CMenu2::SetRowTitle(CMenu2Item title, std::int32_t row) {
    CMenu2Item* place = rows_.title(row);
    if (place) {
        *place = std::move(title);
        layout_stale_ = true;
    }
    return place != nullptr;
}

CMenu2Item& CMenu2::AppendItem(CMenu2Item item) {
    items_changed();
    return rows_.edit_items().emplace_back(std::move(item));
}

void CMenu2::ResizeItems(std::uint32_t count, const CMenu2Item& filler) {
    items_changed();
    rows_.edit_items().resize(count, filler);
}

void CMenu2::ClearAllItems() {
    items_changed();
    rows_.clear();
}

CMenu2Item* CMenu2::GetItemAt(std::int32_t row, std::int32_t column) {
    // The caller may change the item's flags through this pointer, so the next Refresh checks
    // whether the cursor may stay.
    cursor_stale_ = true;
    return rows_.item({row, column});
}

CMenu2Item* CMenu2::GetCursorItem() {
    const auto self = keep_alive();
    const GridT cursor = GetCursor();
    CMenu2Item* item = GetItemAt(cursor.row, cursor.column);
    // GetCursor may have run a callback that closed the menu. If self is then the last reference,
    // the items die when this returns and the pointer would dangle.
    const bool closed_meanwhile = self.use_count() == 1;
    return closed_meanwhile ? nullptr : item;
}

items_t::iterator CMenu2::RowBegin() {
    cursor_stale_ = true;
    return rows_.edit_items().begin();
}

items_t::iterator CMenu2::RowEnd() {
    cursor_stale_ = true;
    return rows_.edit_items().end();
}

const std::shared_ptr<D3DFont>& CMenu2::GetFont() const {
    constexpr font_request_t default_font{.size = 20, .face = font_set_id_t::interface_m};
    // A failed load leaves font_ null, so the next call tries again.
    if (!font_) {
        font_ = get_shared_font(default_font);
    }
    return font_;
}

void CMenu2::SetFontSize(std::int32_t size) {
    SetFont(get_shared_font({.size = size, .face = font_set_id_t::interface_p}));
}

void CMenu2::SetCursorAppearance(std::shared_ptr<CCursorAppearance> appearance) {
    if (appearance != cursor_.appearance()) {
        cursor_.set_appearance(std::move(appearance));
        cursor_stale_ = true;
    }
}

void CMenu2::SetBackdrop(bool on) {
    if (auto* frame = dynamic_cast<CStandardFrameAppearance*>(chrome_.frame.get())) {
        frame->backdrop = on;
    }
}

void CMenu2::SetShape(const grid_shape_t& shape) {
    // exchange hands back the old shape for the comparison, and |= keeps a flag that is already
    // up: setting an equal shape does not lower it.
    layout_stale_ |= std::exchange(shape_, shape) != shape;
}

void CMenu2::set_shape_part(math::vec2_t grid_shape_t::*part, math::vec2_t value) {
    layout_stale_ |= std::exchange(shape_.*part, value) != value;
}

void CMenu2::ResolveAutoSize() {
    if (has_automatic(shape_)) {
        SetShape(resolve_automatic(shape_, rows_, GetFont().get()));
    }
}

void CMenu2::LayoutRows() {
    // arrange runs only if the flag was up. Its answer decides whether the scroll and the cursor
    // have to be worked out again too.
    if (std::exchange(layout_stale_, false) && layout_.arrange(shape_, rows_, line_height(font_.get()))) {
        scroll_stale_ = true;
        cursor_stale_ = true;
    }
}

void CMenu2::LayoutPage() {
    LayoutRows();
    // The flag must be down before SetScroll: ScrollFunc may ask for the scroll, which comes back
    // here and would otherwise recurse. Setting the same request again applies it to the new
    // layout.
    if (std::exchange(scroll_stale_, false)) {
        SetScroll(layout_.requested_scroll());
    }
}

void CMenu2::Refresh() {
    const auto self = keep_alive();
    LayoutPage();
    if (std::exchange(cursor_stale_, false)) {
        // Settles the cursor from its own cell, so it moves only if it may not rest there any
        // more. The view is left where it is, because this is a check and not a move by the
        // player.
        SetCursor(cursor_.cell(), false);
        cursor_.set_state(GetDrawState());
    }
}

void CMenu2::LayoutChrome() {
    const auto self = keep_alive();
    LayoutPage();
    chrome_.arrange(layout_, options, rows_.has_items(), InFrontGroup());
}

math::vec2_t CMenu2::GetPitch() {
    // Stops before the scroll stage, so this query does not run ScrollFunc.
    LayoutRows();
    return layout_.pitch();
}

GridT CMenu2::GetPageSize() {
    LayoutRows();
    return layout_.page_size();
}

math::rectf_t CMenu2::GetCellRect(GridT cell) {
    const auto self = keep_alive();
    LayoutPage();
    return layout_.cell_rect(cell);
}

CMenu2::clipped_rect_t CMenu2::GetCellRectClipped(GridT cell) {
    const auto self = keep_alive();
    const math::rectf_t whole = GetCellRect(cell);
    const math::rectf_t clipped = layout_.clamped_to_body(whole);
    // Both sides must be positive: a clipped area 40 wide and 0 high is not visible.
    return {whole, clipped, clipped.width() > 0 && clipped.height() > 0};
}

hit_t CMenu2::HitTest(math::point_t point, bool outside_counts) {
    // No cell is reported while the pointer glides. The forced event has the pointer looked at
    // again later.
    if (cursor_auto_moving()) {
        CWidgets::Instance().ForcePointerEvent();
        return {};
    }
    const auto self = keep_alive();
    const math::vec2_t at{static_cast<float>(point.x), static_cast<float>(point.y)};
    LayoutPage();
    if (const auto cell = layout_.cell_at(at);
        cell && (!HitFunc || HitFunc(*this, *cell, layout_.cell_rect(*cell), point))) {
        return {.part = hit_t::part_t::cell, .cell = *cell};
    }
    LayoutChrome();
    const hit_t hit = chrome_.hit_test(at);
    return hit.on_chrome() || !outside_counts ? hit : hit_t{.part = hit_t::part_t::outside};
}

math::vec2_t CMenu2::GetScroll() {
    const auto self = keep_alive();
    LayoutPage();
    return layout_.requested_scroll();
}

bool CMenu2::SetScroll(math::vec2_t scroll) {
    // LayoutRows and not LayoutPage, which itself calls this method.
    LayoutRows();
    const math::vec2_t applied_before = layout_.applied_scroll();
    if (!layout_.set_scroll(scroll)) {
        return false;
    }
    // The request can change while the applied scroll stays. Then the cells have not moved on the
    // screen, and neither cursor nor pointer needs another look.
    if (layout_.applied_scroll() != applied_before) {
        cursor_stale_ = true;
        // Another cell lies under the pointer now.
        CWidgets::Instance().ForcePointerEvent();
    }
    if (ScrollFunc) {
        // ScrollFunc belongs to the menu, so the menu has to outlive the call even though nothing
        // is left to do after it.
        const auto self = keep_alive();
        ScrollFunc(*this, layout_.requested_scroll(), layout_.applied_scroll());
    }
    return true;
}

void CMenu2::ScrollIntoView(GridT cell, float margin) {
    const auto self = keep_alive();
    LayoutPage();
    SetScroll(layout_.scroll_to_show(cell, margin));
}

draw_state_t CMenu2::GetDrawState() const {
    // Being behind comes first: a menu outside the front group is drawn as behind even while
    // active_ is still set.
    return !InFrontGroup() ? draw_state_t::behind : active_ ? draw_state_t::active : draw_state_t::in_front_group;
}

void CMenu2::SetHover(GridT cell) {
    const auto self = keep_alive();
    input_.pointer().set_hover(cell);
}

std::uint32_t CMenu2::HandleEvent(const event_t& event, std::uint32_t state) {
    const auto self = keep_alive();
    return input_.handle(event, state);
}

void CMenu2::OnFrontGroupChanged(bool in_front) {
    cursor_stale_ = true;
    if (const auto self = keep_alive(); self && FrontGroupFunc) {
        FrontGroupFunc(*this, in_front);
    }
}

void CMenu2::OnActiveChanged(bool active) {
    // The draw state depends on active_, and Refresh hands it to the cursor. ActiveFunc hears of
    // every notification, even one that changes nothing.
    cursor_stale_ |= std::exchange(active_, active) != active;
    if (const auto self = keep_alive(); self && ActiveFunc) {
        ActiveFunc(*this, active);
    }
}

void CMenu2::Advance(double seconds) {
    if (const auto self = keep_alive(); self && AdvanceFunc) {
        AdvanceFunc(*this, seconds);
    }
}

} // namespace menu2
