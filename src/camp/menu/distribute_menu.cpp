/*
 * Builds the grid that moves points from a shared pool into a companion's three allotments and
 * charges money when the player confirms. The constructor fills the grid, and refresh then writes
 * into each choosable cell's datum whether it can be chosen or why not; the callbacks, the
 * previews and the key handling go by that value. Decided cells become events that input works
 * off, one action a pass, while wheel and end keys change the counts directly. Until distribute
 * commits them, changes live only in pending_, so leaving the menu drops them. The grid library
 * names its first coordinate row and its second column, the reverse of the names used here.
 */
#include "camp/menu/distribute_menu.h"

#include "camp/menu/menu_callbacks.h"
#include "camp/menu/youkon_menus.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/layout.h"
#include "camp/show/balloon_table.h"
#include "camp/show/effect_layer.h"
#include "camp/show/solid_flash.h"
#include "camp/text/description_text.h"
#include "camp/text/description_valet.h"
#include "camp/viewer/money_viewer.h"
#include "core/node/pre_shared.h"
#include "data/config.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "settings/screen.h"
#include "store/state/script_values.h"
#include "store/valets/spoofers.h"
#include "store/valets/youkon.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/look/cursor.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <cmath>

namespace velmora::camp {
namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::GridT;
using menu2::Input_ID;

// The three allotment rows take consecutive texts from here: 205, 206 and 207.
constexpr std::int32_t first_label = 205;
constexpr std::int32_t raise_label = 9;
constexpr std::int32_t lower_label = 12;
constexpr std::int32_t confirm_label = 57;
constexpr std::int32_t back_label = 43;
constexpr std::int32_t money_short_notice = 114;
// Added to a reason_t, so the notices run from 158 for pool_short to 162 for nothing_pending.
constexpr std::int32_t reason_notice_base = 157;
constexpr std::int32_t point_price_cell = 189;

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t grey = 0xFF808080;
constexpr std::uint32_t yellow = 0xFFFFFF00;
constexpr std::uint32_t cyan = 0xFF00FFFF;
constexpr std::uint32_t outline = 0xFF000000;

// Menu-item flags of the cells: the text's place in its cell, and whether the cursor may rest there.
constexpr std::uint32_t caption_flags = 0x1A;
// The caption flags with right_aligned added; filler_flags below is label_flags with the same bit
// added.
constexpr std::uint32_t total_flags = 0x2001A;
constexpr std::uint32_t label_flags = 0x18;
constexpr std::uint32_t filler_flags = 0x20018;
constexpr std::uint32_t centred = 0x10000;
constexpr std::uint32_t right_aligned = 0x20000;

// The columns of an allotment row.
constexpr std::int32_t label_column = 1;
// Each group is three neighbouring cells that carry the same datum, so any of them does the same
// thing. The group tests and the cursor's width rely on the columns being contiguous.
constexpr std::int32_t raise_first = 3;
constexpr std::int32_t raise_text = 4;
constexpr std::int32_t raise_last = 5;
constexpr std::int32_t lower_first = 6;
constexpr std::int32_t lower_text = 7;
constexpr std::int32_t lower_last = 8;

bool in_raise_group(std::int32_t column) {
    return column >= raise_first && column <= raise_last;
}

bool in_lower_group(std::int32_t column) {
    return column >= lower_first && column <= lower_last;
}

std::u16string general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

CMenu2Item make_cell(std::uint32_t flags, const std::u16string& text, any::CAny value = {}) {
    CMenu2Item cell(flags, text, white, std::move(value));
    cell.SetOutlineColor(outline);
    return cell;
}

/// The cursor covers a whole group of three cells: two cells wide, centred on the group's middle cell.
class group_cursor_t final : public menu2::CStandardCursorAppearance {
protected:
    // Works in coordinates relative to the cell the cursor is on, so the shift to the middle cell
    // has to be added. With cells 20 wide and the cursor on column 3, the shift is 20 and the bar
    // runs from 9.5 to 50.5, centred on column 4. From column 5 the shift is -20 and the bar
    // covers the same place, so moving inside a group does not move it.
    void Prepare() override {
        CStandardCursorAppearance::Prepare();
        const math::vec2_t extent = size();
        float left = -0.5F;
        float right = std::round(extent.x + 0.5F) - 0.5F;
        const std::int32_t column = cell.x;
        // -1 marks a column outside both groups, where the bar keeps the width of one cell.
        const std::int32_t middle = in_raise_group(column) ? raise_text : in_lower_group(column) ? lower_text : -1;
        if (middle >= 0) {
            const float shift = static_cast<float>(middle - column) * extent.x;
            left += shift - extent.x / 2;
            right += shift + extent.x / 2;
        }
        bar_.left = round_half_even(left);
        bar_.right = round_half_even(right);
        bar_.top = -0.5F;
        bar_.bottom = std::round(extent.y + 0.5F) - 0.5F;
    }
};

void set_colour(CMenu2Item& cell, std::uint32_t colour) {
    cell.SetColor(colour);
}

} // namespace

distribute_menu_t::distribute_menu_t(system_t& scene, const chain_t& parent_chain, menu_point_t anchor,
                                     std::int32_t unit_id)
    : menu_node_t(scene, parent_chain), inputter::node_t(input_order), unit_id_(unit_id), anchor_(anchor) {
    // Building here lets open_distribute_menu test widget() as soon as the object exists.
    build();
}

void distribute_menu_t::attach(bool first) {
    if (first) {
        if (const std::shared_ptr<menu_node_t> me = self()) {
            // The pointer shares ownership with the menu node but points at its inputter base, so
            // both views keep one object alive. Only the first attach registers it, or the node
            // would be inserted again.
            scene().inputters().insert(std::shared_ptr<inputter::node_t>(me, static_cast<inputter::node_t*>(this)));
        }
    }
    menu_node_t::attach(first);
}

void distribute_menu_t::on_suicide(bool with_core) {
    // Both sets of previews are given up before the base class takes the node down.
    hand_over(previews_);
    hand_over(cursor_previews_);
    menu_node_t::on_suicide(with_core);
}

menu2::CMenu2* distribute_menu_t::grid() const {
    return widget() ? &widget()->grid() : nullptr;
}

void distribute_menu_t::build() {
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill(widget); });
}

void distribute_menu_t::fill(widget_t& widget) {
    CMenu2& grid = widget.grid();
    // These are the nine columns of the menu, which the library counts as rows.
    if (grid.GetRowCount() != columns) {
        grid.SetRowCount(columns);
    }
    CMenu2Item caption = make_cell(caption_flags, bt_text(text_group::names, unit_id_));
    caption.SetColor(cyan);
    grid.SetRowTitle(std::move(caption), 0);
    grid.SetCursorAppearance(std::make_shared<group_cursor_t>());

    // Appends to the bottom of one column. Columns grow independently, so the order of calls for
    // different columns does not matter, but within a column it fixes the row.
    const auto append = [&grid](std::int32_t column, CMenu2Item cell) {
        grid.SetEditRow(column);
        grid.AppendItem(std::move(cell));
    };
    for (std::int32_t row = 0; row < allotments; ++row) {
        append(label_column, make_cell(label_flags, general(first_label + row)));
        // The 0 is a placeholder, neither open nor a reason with a notice; refresh at the end of
        // fill replaces it before the player can choose the cell.
        const any::CAny raise = any::CAny::from_object(datum_t{distribute_menu_t::raise, row, 0});
        append(raise_first, make_cell(centred, {}, raise));
        append(raise_text, make_cell(centred, general(raise_label), raise));
        append(raise_last, make_cell(centred, {}, raise));
        const any::CAny lower = any::CAny::from_object(datum_t{distribute_menu_t::lower, row, 0});
        // This cell also shows the row's number, written by refresh, and is therefore
        // right-aligned.
        append(lower_first, make_cell(right_aligned, {}, lower));
        append(lower_text, make_cell(centred, general(lower_label), lower));
        append(lower_last, make_cell(centred, {}, lower));
    }
    // Columns 0 and 2 have no cells yet and column 1 has labels only. Padding them all to three
    // cells makes the next appended cells land on confirm_row (3) and back_row (4) in every
    // column.
    for (std::int32_t column = 0; column < columns; ++column) {
        grid.SetEditRow(column);
        grid.ResizeItems(allotments, make_cell(filler_flags, {}));
    }
    for (const auto& [kind, label] :
         {std::pair{distribute_menu_t::confirm, confirm_label}, std::pair{back, back_label}}) {
        for (std::int32_t column = 0; column < columns; ++column) {
            // All nine cells of the row carry the datum, so the row answers wherever the cursor
            // stands, though only one shows the label. The value -1 is open; refresh changes it
            // for confirm, while back keeps it.
            append(column, make_cell(centred, column == raise_text ? general(label) : std::u16string(),
                                     any::CAny::from_object(datum_t{kind, -1, -1})));
        }
    }
    grid.SetEditRow(0);
    wire(widget);
    // Set before refresh, which uses the flag up. Later refreshes after a step therefore leave the
    // cursor where the player has it.
    place_cursor_ = true;
    refresh();
}

void distribute_menu_t::wire(widget_t& widget) {
    const std::weak_ptr<camp::node_t> weak = menu_node_t::weak_from_this();
    // The callbacks belong to the grid and may run when the node is gone. The raw this is handed
    // out only while the weak pointer still has an owner.
    const auto locked = [weak, this]() -> distribute_menu_t* { return weak.expired() ? nullptr : this; };
    CMenu2& grid = widget.grid();
    grid.ActivateFunc = [locked](CMenu2& menu, bool decided, const GridT* cell, bool by_mouse) {
        distribute_menu_t* node = locked();
        if (!node) {
            return;
        }
        // Leaving the grid without a decision arrives here too and counts as choosing the back
        // row.
        if (!decided || !cell) {
            node->events_.push_back({back, -1, -1, by_mouse});
            return;
        }
        const CMenu2Item* item = menu.GetItem(*cell);
        // Labels and fillers have no datum, so they only give the refusing sound.
        const datum_t* datum = item ? item->value.object<datum_t>() : nullptr;
        if (!datum) {
            play_menu_sound(menu_sound::refuse);
            return;
        }
        // The event copies the value, so it keeps the answer that held when the cell was decided,
        // even if a refresh follows before input runs.
        node->events_.push_back({datum->kind, datum->row, datum->value, by_mouse});
    };
    grid.CursorFunc = [locked](CMenu2&, const GridT& cell) {
        if (distribute_menu_t* node = locked()) {
            // The old cell's previews go before those of the new cell are made. The swapped
            // coordinate names make cell.row the column argument.
            node->hand_over(node->cursor_previews_);
            node->cell_previews(cell.row, cell.column, node->cursor_previews_);
        }
    };
    // The scale is read at each layout, so a changed screen setting is taken up without wiring the
    // widget again.
    widget.layout_hook = [](CMenu2& menu) { distribute_spacing(menu, settings::screen().scale); };
}

// Null covers three cases: no grid, no cell at the place, and a cell without a datum, such as a
// label.
const distribute_menu_t::datum_t* distribute_menu_t::datum_at(std::int32_t column, std::int32_t row) const {
    const CMenu2* menu = grid();
    const CMenu2Item* item = menu ? menu->GetItem({column, row}) : nullptr;
    return item ? item->value.object<datum_t>() : nullptr;
}

std::int32_t distribute_menu_t::pending_total() const {
    return pending_[0] + pending_[1] + pending_[2];
}

std::int32_t distribute_menu_t::raise_state() const {
    // The pool itself is untouched until the commit, so pending points have to be counted against
    // it here. With a pool of 12 and 5 pending, another step needs 10 and fits; with 10 pending it
    // needs 15 and gives pool_short.
    const std::int32_t pool = data::ivalue_at(data::ivalue::youkon);
    const std::int32_t pending = pending_total();
    const std::int32_t allotted = allotted_youkon(unit_id_);
    const std::int32_t cap = data::valet_youkon_limit(unit_id_, data::youkon_total);
    const bool pool_allows = std::int64_t{pending} + step <= pool;
    // The sums are made in 64 bits so that large values cannot wrap. With 90 allotted, 5 pending
    // and a cap of 100, the step just fits; with 10 pending it gives total_reached.
    if (std::int64_t{allotted} + pending + step <= cap && pool_allows) {
        return open;
    }
    // When both limits fail, the short pool is the reason given.
    return pool_allows ? total_reached : pool_short;
}

std::int32_t distribute_menu_t::lower_state(std::int32_t row) const {
    // Only points still pending can be taken back; what is already committed stays. With 20
    // committed and nothing pending, the answer is nothing_to_lower; with 0 committed it is
    // nothing_allotted.
    if (pending(row) >= step) {
        return open;
    }
    // Parameters 1 to 3 hold the three allotments, hence row + 1 here and wherever a row is
    // matched to its parameter.
    return data::valet_param(unit_id_, row + 1) == 0 ? nothing_allotted : nothing_to_lower;
}

namespace {

/// What raising the allotments by these points costs: each point that fits under the total, at the price of a point.
std::int32_t cost_of(std::int32_t unit_id, const std::array<std::int32_t, distribute_menu_t::allotments>& points) {
    const std::int64_t price = config_int_or(point_price_cell, 0);
    // The room under the total limits each row on its own, not the sum of the rows. At a price of
    // 100 with room for 40, the points 10, 5 and 0 cost 1000 + 500 = 1500.
    const std::int32_t room =
        data::valet_youkon_limit(unit_id, data::youkon_total) - data::valet_param(unit_id, data::youkon_total);
    std::int64_t cost = 0;
    for (const std::int32_t pending : points) {
        const std::int64_t raised = std::min<std::int64_t>(pending, room);
        // Untouched rows add nothing, and neither does a row when there is no room left, so no row
        // can lower the cost.
        if (raised > 0) {
            cost += price * raised;
        }
    }
    // The sum is kept in 64 bits and held to the 32-bit range, so a very high price ends at the
    // largest value instead of turning negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t distribute_menu_t::cost() const {
    return cost_of(unit_id_, pending_);
}

void distribute_menu_t::refresh() {
    CMenu2* menu = grid();
    if (!menu) {
        return;
    }
    // The description of the companion is remade on every refresh; without a viewer the list
    // simply stays empty.
    hand_over(previews_);
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        previews_.push_back(describe_valet(*viewer, unit_id_, valet_focus_t::build));
    }
    const std::int32_t pending = pending_total();
    const std::int32_t allotted = allotted_youkon(unit_id_);
    const std::int32_t cap = data::valet_youkon_limit(unit_id_, data::youkon_total);
    // Shows the total as it would be after confirming: 20 allotted, 10 pending and a cap of 100
    // read "30 / 100".
    CMenu2Item total = make_cell(total_flags, os::format(u"%d / %d", allotted + pending, cap));
    total.SetColor(cyan);
    menu->SetRowTitle(std::move(total), lower_last);

    // Stores the reason where the callbacks and previews find it, and colours the cell to match. A
    // missing cell is passed over.
    const auto set = [menu](std::int32_t column, std::int32_t row, std::int32_t value, std::uint32_t colour) {
        if (CMenu2Item* cell = menu->GetItemAt(column, row)) {
            if (datum_t* datum = cell->value.object<datum_t>()) {
                datum->value = value;
            }
            set_colour(*cell, colour);
        }
    };
    // Raising draws on the shared pool and total, so one answer serves all three rows, while
    // lowering depends on the row.
    const std::int32_t raising = raise_state();
    for (std::int32_t row = 0; row < allotments; ++row) {
        for (std::int32_t column = raise_first; column <= raise_last; ++column) {
            set(column, row, raising, raising == open ? white : grey);
        }
        const std::int32_t lowering = lower_state(row);
        for (std::int32_t column = lower_first; column <= lower_last; ++column) {
            set(column, row, lowering, lowering == open ? white : grey);
        }
        // Comes after the loop above, which may have greyed this cell: the number stays white even
        // when the row cannot be lowered.
        if (CMenu2Item* value = menu->GetItemAt(lower_first, row)) {
            const std::u16string text = os::format(u"%d  ", data::valet_param(unit_id_, row + 1) + pending_[row]);
            if (value->text() != text) {
                value->SetText(text);
            }
            set_colour(*value, white);
        }
    }
    // Every cell of the row gets the answer, because the cursor may stand on any of them; only the
    // cell with the label needs its colour changed below.
    const std::int32_t confirming = pending > 0 ? open : nothing_pending;
    for (std::int32_t column = 0; column < columns; ++column) {
        if (CMenu2Item* cell = menu->GetItemAt(column, confirm_row)) {
            if (datum_t* datum = cell->value.object<datum_t>()) {
                datum->value = confirming;
            }
        }
    }
    if (CMenu2Item* text = menu->GetItemAt(raise_text, confirm_row)) {
        set_colour(*text, confirming == open ? yellow : grey);
    }
    if (std::exchange(place_cursor_, false)) {
        place_cursor();
    }
    // What the cell under the cursor would do has changed with the counts.
    hand_over(cursor_previews_);
    const GridT cursor = menu->GetCursor();
    cell_previews(cursor.row, cursor.column, cursor_previews_);
}

// Called only from refresh, which has already found the grid, so neither pointer is tested. The
// order of choice is the first raise cell, then the first row that can be lowered, then the back
// row. A fresh menu has nothing pending, so lowering can only matter when the grid is filled again
// with changes waiting.
void distribute_menu_t::place_cursor() {
    CMenu2* menu = grid();
    widget_t* list = widget();
    GridT target{lower_last, back_row};
    if (raise_state() == open) {
        target = {raise_text, 0};
    } else {
        for (std::int32_t row = 0; row < allotments; ++row) {
            if (lower_state(row) == open) {
                target = {lower_text, row};
                break;
            }
        }
    }
    list->skip_first_placement();
    menu->SetCursor(target);
    menu->PlacePointerAtCursor(false, false);
}

// Applies the change without testing any limit; the callers do that first, by the event's value or
// by the state of the row.
void distribute_menu_t::adjust(std::int32_t row, std::int32_t delta) {
    pending_[static_cast<std::size_t>(row)] += delta;
    refresh();
    play_menu_sound(u"se004");
}

// Repeats the step until the state closes, then refreshes and sounds once. From nothing pending, a
// pool of 23 and ample room under the cap end at 20. delta must be step or -step: the loop ends
// only because each pass moves the count that the test reads.
bool distribute_menu_t::adjust_repeatedly(std::int32_t row, std::int32_t delta) {
    bool changed = false;
    while (delta > 0 ? raise_state() == open : lower_state(row) == open) {
        pending_[static_cast<std::size_t>(row)] += delta;
        changed = true;
    }
    if (changed) {
        refresh();
        play_menu_sound(u"se004");
    }
    return changed;
}

// Keys reach the queue this way, with the same event that the grid's callback would make.
void distribute_menu_t::decide_cell(std::int32_t column, std::int32_t row, bool by_mouse) {
    if (const datum_t* datum = datum_at(column, row)) {
        events_.push_back({datum->kind, datum->row, datum->value, by_mouse});
    } else {
        play_menu_sound(menu_sound::refuse);
    }
}

// Runs through the queue until one event can be acted on, then clears the rest, so a pass makes at
// most one change. Later events were decided against counts that the change has made old.
void distribute_menu_t::input(inputter::state_t& state) {
    if (!state.fresh_input || events_.empty()) {
        return;
    }
    // Cancelling may release the last outside owner, so the node holds itself until the function
    // returns.
    const std::shared_ptr<menu_node_t> keep = self();
    std::int32_t reason = open;
    while (!events_.empty()) {
        const event_t event = events_.front();
        events_.pop_front();
        if (event.value != open) {
            // Only the first refusal is remembered, so several refused events give a single
            // notice.
            if (reason == open) {
                reason = event.value;
            }
            continue;
        }
        if (event.kind == lower || event.kind == raise) {
            events_.clear();
            adjust(event.row, event.kind == raise ? step : -step);
            state.fresh_input = false;
            return;
        }
        if (event.kind == confirm) {
            events_.clear();
            ask_confirm();
            return;
        }
        if (event.kind == back) {
            events_.clear();
            cancel(state, event.by_mouse);
            return;
        }
    }
    // Reached when no event could be acted on. Confirming with nothing pending gives reason 5 and
    // so notice 162; a value outside 1 to 5 gives the sound alone.
    play_menu_sound(menu_sound::refuse);
    if (reason >= pool_short && reason <= nothing_pending) {
        Interface::make_notice_msgbox_by_id(scene(), reason_notice_base + reason, {});
    }
}

void distribute_menu_t::ask_confirm() {
    // A cost equal to the money at hand passes; only a higher one is refused.
    if (cost() > data::ivalue_at(data::ivalue::money)) {
        play_menu_sound(menu_sound::refuse);
        Interface::make_notice_msgbox_by_id(scene(), money_short_notice, {});
        return;
    }
    // The question can outlast the menu, so it holds a weak pointer and an answer after the menu
    // has gone does nothing.
    const std::weak_ptr<distribute_menu_t> weak = std::static_pointer_cast<distribute_menu_t>(self());
    companion_confirm(
        *this, unit_id_, youkon_text::distribute_question, youkon_text::distribute_done,
        [weak] {
            if (const std::shared_ptr<distribute_menu_t> menu = weak.lock()) {
                menu->distribute();
            }
        },
        true);
}

void distribute_menu_t::distribute() {
    camp_effect(scene(), true);
    static_cast<void>(pre_shared::make<solid_flash_t>(scene()));
    // Slot 0 stays zero and the rows fill slots 1 to 3, the same numbering as the parameters.
    distribution_t distribution{unit_id_, {0, pending_[0], pending_[1], pending_[2]}};
    // cost() reads pending_, so the commit has to come before the counts are cleared below.
    distribute_commit(distribution, cost(), data::ivalue_at(data::ivalue::money));
    data::share_spoofer_youkon(unit_id_);
    pending_ = {};
    if (dynamic_money_viewer_t* money = youkon_viewer(scene())) {
        money->refresh();
    }
}

// Shows what deciding the cell would lead to. Labels and cells that would be refused preview
// nothing.
void distribute_menu_t::cell_previews(std::int32_t column, std::int32_t row, tokens_t& tokens) {
    const datum_t* datum = datum_at(column, row);
    if (!datum) {
        return;
    }
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (datum->kind == back) {
        if (viewer) {
            if (auto help = text_description(*viewer, back_label)) {
                tokens.push_back(std::move(help));
            }
        }
        return;
    }
    // Works on a copy, so previewing never changes the pending counts. With 5, 0 and 0 pending and
    // the cursor on raise in row 1, the copy becomes 5, 5 and 0, with index 2 and delta 5.
    std::array<std::int32_t, allotments> after = pending_;
    std::int32_t index = data::youkon_total;
    std::int32_t delta = 1;
    if ((datum->kind == raise || datum->kind == lower) && datum->value == open) {
        delta = datum->kind == raise ? step : -step;
        after[static_cast<std::size_t>(datum->row)] += delta;
        index = datum->row + 1;
    } else if (datum->kind != confirm || datum->value != open) {
        // What passes beyond here is either a step that can be taken or a confirm with something
        // pending; the latter keeps the index of the total.
        return;
    }
    const std::int32_t points =
        index == data::youkon_total ? after[0] + after[1] + after[2] : after[static_cast<std::size_t>(datum->row)];
    if (dynamic_youkon_viewer_t* pool = youkon_viewer(scene())) {
        // The price and the points are those of all pending changes with this step included, not
        // of the step alone. They are negative because they are taken away.
        tokens.push_back(pool->preview(-cost_of(unit_id_, after)));
        tokens.push_back(pool->preview_counter(-(after[0] + after[1] + after[2])));
    }
    if (viewer) {
        tokens.push_back(describe_valet_build(*viewer, unit_id_, points, index, delta));
    }
    // Beside the grid, the levels that the allotments reach: of the one row for a step, of all three to confirm.
    const std::array<std::int32_t, allotments + 1> deltas{0, after[0], after[1], after[2]};
    if (balloon_ptr table = show_trait_table(unit_id_, index, &deltas, index == data::youkon_total ? 0 : delta)) {
        // Only a weak reference is kept, taken before the table moves into the tokens. When those
        // are given up, trait_table() can return null again.
        trait_table_ = table;
        tokens.push_back(std::move(table));
    }
}

Input_ID distribute_menu_t::remap_input(Input_ID id, bool repeat, bool second) {
    CMenu2* menu = grid();
    if (!menu) {
        return Input_ID::Keep;
    }
    // The library's names are swapped at once, so the rest of the function can speak of columns
    // and rows as the menu shows them.
    const GridT cursor = menu->GetCursor();
    const std::int32_t column = cursor.row;
    const std::int32_t row = cursor.column;
    const bool allotment_row = row >= 0 && row < allotments;
    // Along the confirm and back rows the cursor stands under one of the two buttons.
    const auto under_button = [&] { menu->SetCursor({column <= raise_last ? raise_text : lower_text, row}); };
    switch (id) {
    case Input_ID::Up:
        // The cursor is brought to the middle of a group before the grid handles the key: columns
        // 0 to 5 go to 4, columns 6 to 8 to 7.
        if (row == confirm_row) {
            under_button();
        }
        return Input_ID::Keep;
    case Input_ID::Down:
        if (!repeat && row == back_row) {
            under_button();
        }
        return Input_ID::Keep;
    case Input_ID::Left:
        if (!allotment_row) {
            return Input_ID::Keep;
        }
        // Outside the raise group the key only moves the cursor over. Inside it, Left raises the
        // row through the queue and the key ends here; Right does the same for lowering.
        if (!in_raise_group(column)) {
            menu->SetCursor({raise_last, row});
            return Input_ID::Keep;
        }
        decide_cell(column, row, false);
        return Input_ID::None;
    case Input_ID::Right:
        if (!allotment_row) {
            return Input_ID::Keep;
        }
        if (!in_lower_group(column)) {
            menu->SetCursor({lower_first, row});
            return Input_ID::Keep;
        }
        decide_cell(column, row, false);
        return Input_ID::None;
    case Input_ID::PageUp:
    case Input_ID::PageLeft: under_button(); return Input_ID::Top;
    case Input_ID::PageDown:
    case Input_ID::PageRight: return Input_ID::Bottom;
    case Input_ID::Top:
    case Input_ID::LeftEnd:
        if (allotment_row) {
            // Only the first press raises as far as it goes. Repeats of a held key are swallowed,
            // so they neither sound again nor move the cursor.
            if (!repeat) {
                adjust_repeatedly(row, step);
                menu->SetCursor({raise_last, row});
            }
            return Input_ID::None;
        }
        return Input_ID::Keep;
    case Input_ID::Bottom:
    case Input_ID::RightEnd:
        if (allotment_row) {
            if (!repeat) {
                adjust_repeatedly(row, -step);
                menu->SetCursor({lower_first, row});
            }
            return Input_ID::None;
        }
        return Input_ID::Keep;
    case Input_ID::WheelUp:
    case Input_ID::WheelDown:
        if (allotment_row) {
            const bool up = id == Input_ID::WheelUp;
            // The wheel tests the state and adjusts at once, without the queue. At a limit nothing
            // happens, not even a sound, but the key is still used up.
            if (up ? raise_state() == open : lower_state(row) == open) {
                adjust(row, up ? step : -step);
            }
            return Input_ID::None;
        }
        return Input_ID::Keep;
    default: return menu_node_t::remap_input(id, repeat, second);
    }
}

bool open_distribute_menu(menu_node_t& parent, inputter::state_t& state, menu_point_t anchor, std::int32_t unit_id) {
    system_t& scene = parent.scene();
    return parent.open_child(state, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto menu = pre_shared::make<distribute_menu_t>(scene, chain, anchor, unit_id);
        // A menu that got no widget is turned into null, which reports to open_child that there is
        // nothing to open.
        return menu->widget() ? menu : nullptr;
    });
}

} // namespace velmora::camp
