// A frame menu's life, rows, layout and cursor.
#include "ui/frame_menu/menu.h"

#include "data/locale/font_sets.h"
#include "device/input/di_application.h"
#include "device/text/font.h"
#include "settings/screen.h"
#include "ui/frame_menu/shared_state.h"
#include "ui/main_frame.h"

#include <algorithm>
#include <ranges>

using frame_menu::shared;

namespace {

/// A row of several lines is this many lines taller than its text.
constexpr double multi_line_margin = 0.8;

font::description_t default_menu_font() {
    constexpr std::size_t bold_anti_aliased = 1;
    font::description_t description = interface_font_set()[bold_anti_aliased];
    description.font.height = settings::screen().base_font_height;
    return description;
}

/// Where the content starts on one axis. When the frame cannot fit, its start stays on the screen.
std::int32_t place(std::optional<std::int32_t> wanted, std::int32_t length, std::int32_t edge, std::int32_t screen) {
    // On a screen of 800, a length of 200 with an edge of 10 starts at 300 when nothing is wanted,
    // and a wanted 700 is cut to 590 so that the far edge ends at 800. A length of 900 starts at
    // 10, because the lower limit is applied last.
    const std::int32_t room = screen - length;
    return std::max(std::min(wanted.value_or(room / 2), room - edge), edge);
}

} // namespace

CMenu::CMenu() {
    ResetWheel();
}

CMenu::~CMenu() = default;

// Separate from the constructor because shared_from_this works only once a shared_ptr owns the
// menu.
void CMenu::enlist() {
    shared().menus.push_back(shared_from_this());
    alive_ = true;
}

void CMenu::Destroy() {
    // Clearing the flag first makes a second call return at once, also one made by the callback
    // during the notice below.
    if (!std::exchange(alive_, false)) {
        return;
    }
    // The list may hold the last reference, so this one keeps the menu alive to the end of the
    // method.
    const auto self = shared_from_this();
    std::erase(shared().menus, self);
    // Sent while the callback is still there, but after the menu has left the list.
    Notify(code_t::destroyed);
    callback_.reset();
    images_ = {};
    font_.reset();
    for (row_t& row : rows_) {
        row.shrunk_font.reset();
    }
    Deactivate();
    backdrop_.reset();
}

bool CMenu::Open(std::optional<std::int32_t> y, std::int32_t row_height, Callback callback, std::uint32_t open_flags) {
    const auto self = shared_from_this();
    x_ = width_ = height_ = std::nullopt;
    y_ = y;
    // Set before the tests below, since `has` reads these flags.
    flags = open_flags | placement_pending;
    row_height_ = row_height;
    callback_ = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
    if (!has(cursorless | no_input_lock)) {
        shared().input_locked = true;
    }
    ComputeMargins();
    // A callback that answers true to the opening refuses the menu. It may also destroy the menu
    // itself, which is why alive_ is tested separately afterwards.
    if (Notify(code_t::opening)) {
        Destroy();
    }
    if (!alive_) {
        return false;
    }
    // Pictures that the default frame has replace the menu's own, those set by the opening
    // callback included; the others stay. The thickness may change with them, so the margins are
    // computed again below.
    images_.overlay(shared().default_frame);
    SetFont(default_menu_font());
    ComputeMargins();
    return true;
}

bool CMenu::Notify(const event_t& event) {
    const auto self = shared_from_this();
    // The copy keeps the function alive while it runs: the callback may destroy the menu, and that
    // resets callback_.
    const auto callback = callback_;
    return callback && (*callback)(*this, event);
}

std::int32_t CMenu::AddTextItem(SItem item) {
    if (ensure_font()) {
        measure(item);
    }
    rows_.push_back({std::move(item), nullptr});
    rows_size_.height += row_height_;
    ComputeMargins();
    return item_count() - 1;
}

void CMenu::measure(SItem& item) {
    const math::extent_t text = item.text.empty() ? math::extent_t{} : font_->GetTextExtent(item.text);
    const auto lines = static_cast<std::int32_t>(std::ranges::count(item.text, u'\n')) + 1;
    if (text.height != 0 && lines > 1) {
        // The margin counts once for the row and not for each line: three lines in a font of
        // height 20 give 3.8 * 20 = 76.
        row_height_ = math::to_int((lines + multi_line_margin) * font_->height());
        max_lines_ = std::max(max_lines_, lines);
    }
    item.extent = {text.width, row_height_};
    rows_size_.width = std::max(rows_size_.width, text.width);
}

CMenu::SItem& CMenu::GetItem(std::int32_t index) {
    // A negative index means the row under the cursor; one past the end throws std::out_of_range.
    return rows_.at(static_cast<std::size_t>(index < 0 ? current_ : index)).item;
}

std::optional<math::rect_t> CMenu::GetItemRect(std::int32_t index) const {
    const std::int32_t row = index < 0 ? current_ : index;
    if (row >= item_count()) {
        return std::nullopt;
    }
    // Cuts a row to the visible content. With content from 100 to 200, rows of 30 and a scroll of
    // 40, row 1 runs from 100 to 120, and row 0 lies wholly above and gets no height.
    const auto in_view = [this](std::int32_t y) {
        return std::max(content_rect_.top, std::min(y, content_rect_.bottom));
    };
    const std::int32_t top = content_rect_.top + row_height_ * row - scroll_;
    return math::rect_t{content_rect_.left, in_view(top), content_rect_.right, in_view(top + row_height_)};
}

void CMenu::SetFrame(std::u16string_view base_path) {
    images_ = frame_images_t(base_path);
    ComputeMargins();
}

void CMenu::SetFont(const font::description_t& description) {
    font_description_ = description;
    font_ = D3DFont::CreateFromDesc(description).object;
    for (row_t& row : rows_) {
        row.shrunk_font.reset();
    }
}

bool CMenu::ensure_font() {
    if (!font_) {
        font_ = D3DFont::CreateFromDesc(font_description_).object;
    }
    return font_ != nullptr;
}

void CMenu::SetPosition(std::optional<std::int32_t> x, std::optional<std::int32_t> y) {
    x_ = x;
    y_ = y;
    ComputeMargins();
}

void CMenu::SetSize(std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
    width_ = width;
    height_ = height;
    ComputeMargins();
}

void CMenu::ComputeMargins() {
    thickness_ = images_.thickness();
    const math::extent_t edge = thickness_.edge;
    const math::extent_t screen = settings::screen().size;
    // A side without a set size follows the rows, so this has to run again whenever rows, size,
    // position or pictures change.
    const math::extent_t size{width_.value_or(rows_size_.width), height_.value_or(rows_size_.height)};
    content_rect_ = math::rect_t::at(
        {place(x_, size.width, edge.width, screen.width), place(y_, size.height, edge.height, screen.height)}, size);
    frame_rect_ = {content_rect_.left - edge.width, content_rect_.top - edge.height, content_rect_.right + edge.width,
                   content_rect_.bottom + edge.height};
}

bool CMenu::is_active() const {
    return shared().active.get() == this;
}

void CMenu::Activate() {
    const auto self = shared_from_this();
    // Asked again after the previous menu's callback has run, since that may destroy this menu or
    // activate it already.
    const auto may_take_over = [this] { return alive_ && !is_active(); };
    if (const auto previous = shared().active; previous && may_take_over()) {
        // An answer of true means the previous menu has dealt with the handover, and it is not
        // told that its cursor is gone.
        if (!previous->Notify({.code = code_t::handing_over, .successor = this})) {
            previous->Notify(code_t::cursor_changed, no_row);
        }
    }
    if (!may_take_over()) {
        return;
    }
    shared().active = self;
    if (!Notify(code_t::activated, current_)) {
        Notify(code_t::cursor_changed, current_);
    }
    shared().rest.restart();
    flags |= placement_pending;
    ResetWheel();
}

void CMenu::Deactivate() {
    if (!is_active()) {
        return;
    }
    // The active menu is cleared before a successor is sought, so the successor's Activate finds
    // no previous menu to notify.
    const auto self = std::exchange(shared().active, nullptr);
    ResetWheel();
    // A copy, because activating a menu runs callbacks that may change the list. It is searched
    // from the newest menu back, passing over this one, empty ones and idle ones.
    const auto menus = All();
    for (const auto& menu : menus | std::views::reverse) {
        if (menu != self && !menu->rows_.empty() && !menu->has(idle)) {
            menu->Activate();
            break;
        }
    }
    shared().rest.restart();
}

void CMenu::ResetWheel() {
    const DIApplication* input = DIApplication::get();
    wheel_ = input ? input->wheel_rest() : 0;
}

bool CMenu::MoveCursor(std::int32_t delta) {
    if (has(cursorless)) {
        return false;
    }
    const auto self = shared_from_this();
    // An empty menu is handled here because selectable_row_at would divide by a count of 0.
    const std::int32_t old = std::exchange(current_, rows_.empty() ? 0 : selectable_row_at(delta));
    shared().rest.restart();
    scroll_to_cursor();
    if (current_ != old) {
        Notify(code_t::cursor_changed, current_);
    }
    if (has(pointer_jumps | pointer_jumps_once) && shared().pressed_piece == frame_menu::piece_t::none) {
        flags |= placement_pending;
    }
    return true;
}

std::int32_t CMenu::selectable_row_at(std::int32_t delta) const {
    const std::int64_t count = item_count();
    const std::int64_t wanted = std::int64_t{current_} + delta;
    // Adding the count makes a negative remainder positive: with 5 rows, moving -3 from row 1
    // wants -2 and lands on row 3. Without wrapping it stops at row 0. The sum is 64 bits wide, so
    // a large delta cannot overflow.
    auto row = static_cast<std::int32_t>(has(wrap_around) ? (wanted % count + count) % count
                                                          : std::clamp<std::int64_t>(wanted, 0, count - 1));
    std::int32_t step = delta < 0 ? -1 : 1;
    // Only a move by a single row may run past the end to the other side while it skips rows, and
    // only once; after that the search turns back.
    bool may_wrap = has(wrap_around) && delta == step;
    while ((item_at(row).flags & SItem::unselectable) != 0) {
        if (row + step >= 0 && row + step < count) {
            row += step;
        } else if (std::exchange(may_wrap, false)) {
            row = step > 0 ? 0 : item_count() - 1;
        } else {
            step = -step;
        }
        // Back at the cursor's own row there is nothing else to find. This ends the loop even when
        // no row can be selected.
        if (row == current_) {
            break;
        }
    }
    return row;
}

void CMenu::scroll_to_cursor() {
    const std::int32_t top = row_height_ * current_;
    // Scrolls only as far as needed. With a view of 100 and rows of 30, moving to row 5 scrolls
    // from 0 to 80, which shows its bottom; going back to row 1 scrolls to 30, its top.
    scroll_ = std::max(std::min(scroll_, top), top + row_height_ - content_rect_.height());
    if (height_ && *height_ >= rows_size_.height) {
        scroll_ = 0;
    }
}

std::int32_t CMenu::scroll_range() const {
    return height_ ? std::max(0, rows_size_.height - *height_) : 0;
}

void CMenu::scroll_to(std::int64_t offset) {
    // Clamped while still 64 bits wide, so that narrowing cannot change the value.
    scroll_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, 0, scroll_range()));
}

std::vector<std::shared_ptr<CMenu>> CMenu::All() {
    return shared().menus;
}

std::shared_ptr<CMenu> CMenu::Active() {
    return shared().active;
}

bool CMenu::IsAllPassive() {
    // With no menus at all this is true.
    return std::ranges::all_of(shared().menus, [](const auto& menu) { return menu->has(passive); });
}

void CMenu::SetDefaultFrame(std::u16string_view base_path) {
    shared().default_frame = frame_images_t(base_path);
}

void CMenu::DestroyAll() {
    // Takes the first menu anew each time, since Destroy removes it from the list and callbacks
    // may add or remove others.
    while (!shared().menus.empty()) {
        shared().menus.front()->Destroy();
    }
}

void CMenu::ReleaseAll() {
    // Must come first: Destroy still works on the shared state that is reset next.
    DestroyAll();
    shared() = {};
    reset_mainframe_data();
}
