/*
 * Runs the camp's list menus, whose rows, titles, paging and closing come from a plugin. Building
 * settles the order of the records first, then lets the plugin fill the widget between the header
 * and the close row, with a substitute row when nothing was added. A decision is told apart by its
 * payload, a plain id, a command or a data row, and the result may be replaced by the plugin's own
 * closing result before it is applied. Number keys and page keys are handled before they reach
 * ordinary movement. The sub-menus at the end share the same scheme of results.
 */
#include "camp/menu/item_list.h"

#include "camp/menu/item_order.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/hooks.h"
#include "camp/text/description_text.h"
#include "core/node/state.h"
#include "core/scene/core.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "settings/settings.h"
#include "store/state/script_values.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/menu2/text/menu_text.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <utility>

namespace velmora::camp {
namespace {

using menu2::Input_ID;

constexpr std::uint32_t header_colour = 0xFF00FFFF;
constexpr std::uint32_t command_colour = 0xFFFFFFFF;
constexpr std::uint32_t empty_colour = 0xFFA0A0A0;
constexpr std::uint32_t caption_flags = menu2::item_flags::caption;
constexpr std::uint32_t command_flags = menu2::item_flags::no_repeat;
// The row that stands in for an empty list does not show the cursor.
constexpr std::uint32_t empty_flags = menu2::item_flags::no_repeat | menu2::item_flags::hide_cursor;
constexpr std::uint32_t disabled_colour = 0xFF808080;
// Either Shift key shows the organize row whatever the sort setting says.
constexpr std::size_t left_shift = 0xA0;
constexpr std::size_t right_shift = 0xA1;
// Slots count from 0, so 0 to 9 are valid.
constexpr std::int32_t shortcut_slots = 10;

bool shift_held() {
    // Before the input application exists, neither key counts as held.
    const DIApplication* input = DIApplication::get();
    return input && (input->keys().down(left_shift) || input->keys().down(right_shift));
}

std::u16string general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

// Number keys go by this test, so a list behind another menu does not react to them.
bool topmost(const widget::menu::menu_t& widget) {
    return menu2::CWidgets::Instance().Front() == &widget.grid();
}

item_sort_context_t sort_context(const system_t& scene) {
    return {.unit = data::save_list_front(), .stats = scene.io().player_parameters()};
}

/// The decide of the lists that the command menus open: the row's own.
result_id row_decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const itemlike_data_t& data,
                     const inputter::state_t& state, bool by_mouse) {
    return data.decide(menu, cell, state, by_mouse);
}

/// A list that a shortcut row opens ends the whole screen with any choice that did something.
result_id shortcut_decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const itemlike_data_t& data,
                          const inputter::state_t& state, bool by_mouse) {
    // A refusal is passed on, so the list stays usable; every other result, even one that would
    // only stay or rebuild, becomes result_close_tree.
    const result_id result = data.decide(menu, cell, state, by_mouse);
    return result == io_t::result_refused ? result : io_t::result_close_tree;
}

// Takes over the plugin in every case. A null plugin is refused with a sound, so callers can pass
// on the result of a factory without testing it.
bool open_list(menu_node_t& opener, inputter::state_t& state, std::unique_ptr<itemlike_plugin_t> plugin,
               itemlike_menu_t::decide_fn on_decide) {
    if (!plugin) {
        play_menu_sound(menu_sound::refuse);
        return false;
    }
    system_t& scene = opener.scene();
    // The plugin is moved away inside the callback, so that callback can make a menu only once. A
    // menu without a widget counts as not opened.
    const bool opened = opener.open_child(state, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto menu = pre_shared::make<itemlike_menu_t>(scene, chain, std::move(plugin), std::move(on_decide));
        return menu->widget() ? menu : nullptr;
    });
    // One sound tells the outcome, and it waits until that is known.
    play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
    return opened;
}

} // namespace

std::uint32_t itemlike_data_t::colour(bool enabled) const {
    return enabled ? command_colour : disabled_colour;
}

void add_data_row(widget::menu::menu_t& widget, std::unique_ptr<itemlike_data_t> row) {
    // Everything the widget needs is read while row still owns the data; below, ownership moves
    // into the payload.
    const std::u16string text = row->text();
    const std::u16string right = row->right_text();
    const bool enabled = row->enabled();
    const std::uint32_t flags = row->heading() ? caption_flags : 0;
    const std::uint32_t colour = row->colour(enabled);
    const std::shared_ptr<const itemlike_data_t> shared(std::move(row));
    // The payload shares the row's data, so a decision can keep it alive after the widget has
    // gone. The enabled state is the one at the time of filling; a change later shows only after a
    // rebuild.
    widget.add_two_column_row(text, right, any::CAny::from_object(row_payload_t{shared, enabled}), colour, flags,
                              flags);
}

bool itemlike_plugin_t::covers_scene() const {
    return scene_->io().in_battle();
}

result_id itemlike_plugin_t::decide_command(std::int32_t /*id*/, bool enabled, const inputter::state_t& /*state*/,
                                            itemlike_menu_t& /*menu*/, tokens_t& /*tokens*/) {
    // No opinion leaves an enabled command to whoever handles the result. A disabled one is
    // answered here, with a sound and the list left open.
    if (enabled) {
        return io_t::result_no_opinion;
    }
    play_menu_sound(menu_sound::refuse);
    return io_t::result_stay;
}

// Gives the range of records to show, its end not included, and corrects page when records have
// gone. With 23 records and page 5, there are 3 pages, page becomes 2 and the range is 20 to 23.
// An empty list still has one page, with the range 0 to 0. Without paging the range is the whole
// list and page is left alone.
page_window_t page_records(bool paged, std::size_t count, std::int32_t& page, std::int32_t& pages) {
    constexpr std::size_t rows = 10;
    if (!paged) {
        pages = 1;
        return {0, count};
    }
    pages = std::max<std::int32_t>(1, static_cast<std::int32_t>((count + rows - 1) / rows));
    page = std::max(0, std::min(page, pages - 1));
    const std::size_t first = static_cast<std::size_t>(page) * rows;
    return {first, std::min(count, first + rows)};
}

// A fresh press wraps round at the ends, while a held key stops there. On page 2 of 3, going
// forward leads to page 0 on a press and stays at 2 on a repeat. Only the sign of delta counts.
// turned is true even when the page stays the same, which tells the caller that the key was used.
page_turn_t turned_page(std::int32_t page, std::int32_t pages, std::int32_t delta, bool repeat) {
    if (delta == 0) {
        return {page, false};
    }
    if (delta < 0) {
        if (page <= 0) {
            return {repeat ? page : pages - 1, true};
        }
        return {page - 1, true};
    }
    if (page + 1 >= pages) {
        return {repeat ? pages - 1 : 0, true};
    }
    return {page + 1, true};
}

bool paged_item_plugin_t::turn_by(std::int32_t delta, bool repeat) {
    const page_turn_t turn = turned_page(page_, pages_, delta, repeat);
    if (!turn.turned) {
        return false;
    }
    // Stores the new page and compares it with the old one, so a list with a single page is not
    // rebuilt for nothing.
    const bool changed = std::exchange(page_, turn.page) != turn.page;
    if (const std::shared_ptr<itemlike_menu_t> menu = menu_.lock(); changed && menu) {
        // The mark has to be set before the rebuild, since build reads it and clears it.
        menu->mark_page_turned();
        menu->rebuild();
    }
    return true;
}

// The menu.

itemlike_menu_t::itemlike_menu_t(system_t& scene, const chain_t& parent_chain,
                                 std::unique_ptr<itemlike_plugin_t> plugin, decide_fn on_decide)
    : menu_node_t(scene, parent_chain), inputter::node_t(input_order), plugin_(std::move(plugin)),
      on_decide_(std::move(on_decide)) {
    // The link lasts as long as the menu and keeps the balloon shown; when the plugin covers the
    // scene, one handle holds the cover as well.
    if (plugin_->shows_balloon()) {
        if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
            if (plugin_->covers_scene()) {
                balloon_link_ = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(
                    viewer->cover(0), viewer->show());
            } else {
                balloon_link_ = viewer->show();
            }
        }
    }
    // Asked once, before build, which needs the answer to decide about the organize row. A plugin
    // that cannot be organized leaves the flag as it was.
    if (const auto* organizable = dynamic_cast<const organizable_t*>(plugin_.get())) {
        organizable->fixed(fixed_order_);
    }
    // A width of zero or less means that none is set, so the position is worked out without one.
    const std::int32_t width = plugin_->width();
    origin_ = child_position(width > 0 ? std::optional<float>(static_cast<float>(width)) : std::nullopt);
    // The plugin learns its place before build asks it for rows and sizes.
    plugin_->place(origin_);
    build();
}

// Released by hand to fix the order: the callback first, then the balloon, and the plugin last.
itemlike_menu_t::~itemlike_menu_t() {
    on_decide_ = nullptr;
    balloon_link_.reset();
    plugin_.reset();
}

void itemlike_menu_t::attach(bool first) {
    if (first) {
        if (const std::shared_ptr<menu_node_t> me = self()) {
            // The entry shares ownership with the menu node while pointing at its inputter base;
            // only the first attach makes it.
            scene().inputters().insert(std::shared_ptr<inputter::node_t>(me, static_cast<inputter::node_t*>(this)));
        }
    }
    menu_node_t::attach(first);
}

float itemlike_menu_t::child_x(float left, float width, float offset) const {
    return plugin_->child_x(left, width, offset);
}

// A list without paging reports page 0 of 1.
std::pair<std::int32_t, std::int32_t> itemlike_menu_t::paging() const {
    if (plugin_->paged()) {
        return {plugin_->page(), plugin_->pages()};
    }
    return {0, 1};
}

// Tells whether the organize row is wanted, and in sort mode 3 may sort the records as a side
// effect. Shift is tested first, so holding it shows the row and also skips the automatic sort.
bool itemlike_menu_t::organize_flag() {
    if (shift_held()) {
        return true;
    }
    switch (settings::battle().sort_mode) {
    case 0: return false;
    case 1: return !scene().io().in_battle();
    case 2: return true;
    case 3: {
        const std::int32_t policy = plugin_->auto_organize();
        // Policy 0 sorts unless the order is fixed, policy 2 sorts in any case, and any other
        // policy leaves the records alone.
        if ((policy == 0 && !fixed_order_) || policy == 2) {
            if (std::vector<data::item_record_t>* records = container()) {
                organize_items(*records, sort_context(scene()));
                // The records have just been sorted, so the row is not needed. Without a
                // container, control goes on to show it instead.
                return false;
            }
        }
        return true;
    }
    default: return true;
    }
}

void itemlike_menu_t::build() {
    // Comes first because it may reorder the records that the plugin then counts and fills in.
    const bool organize = organize_flag();
    plugin_->set_organize_row(organize && !fixed_order_);
    // Cleared as it is read, so a page turn affects this one build and not a later rebuild.
    const bool page_turned = std::exchange(page_turned_, false);
    const bool has_header = !plugin_->header_left().empty() || !plugin_->header_right().empty();
    const std::int32_t rows = plugin_->rows();
    // The header takes a line of its own: 10 rows with a header make 11. A negative count is no
    // number of lines and goes through unchanged.
    open_menu(font_size, origin_, rows >= 0 && has_header ? rows + 1 : rows, plugin_->width(), true,
              [this, organize, page_turned](widget_t& widget, store_t& store) {
                  fill(widget, store, organize, page_turned);
              });
}

void itemlike_menu_t::add_header(widget_t& widget) const {
    const std::u16string left = plugin_->header_left();
    const std::u16string right = plugin_->header_right();
    if (!left.empty() || !right.empty()) {
        widget.add_two_column_row(left, right, {}, header_colour, caption_flags, caption_flags);
    }
}

// Does nothing without a widget. fill makes the same choice for a new widget from the plugin's
// answer.
void itemlike_menu_t::set_hold(bool holding) {
    if (widget_t* widget = this->widget()) {
        widget->grid().options.repeat_limit = holding ? Input_ID::Decide : Input_ID::NextMenu;
    }
}

void itemlike_menu_t::fill(widget_t& widget, store_t& store, bool organize, bool page_turned) {
    if (page_turned) {
        // The pointer stays where the player turned the page.
        widget.skip_first_placement();
    }
    widget.set_icons(icon_sheet);
    widget.grid().options.repeat_limit = plugin_->holds_cursor() ? Input_ID::Decide : Input_ID::NextMenu;

    const bool organize_row = organize && !fixed_order_;
    add_header(widget);
    if (organize_row) {
        widget.add_row_ex(widget::align_t::start, plugin_->command_prefix() + general_text(list_row::organize),
                          list_row::organize, command_colour, command_flags);
    }
    // Counted after the header and the organize row, so the comparison below sees only what the
    // plugin added.
    const std::int32_t before = widget.line_count();
    plugin_->fill(widget, *this);

    // The caption stands over the two columns.
    const std::u16string title = plugin_->title();
    const std::u16string title_right = plugin_->title_right();
    widget.grid().SetRowTitle({caption_flags, widget.indent() + title, header_colour, {}}, 0);
    widget.grid().SetRowTitle(
        {caption_flags | menu2::text_mode::right, title_right + widget.indent(), header_colour, {}}, 1);

    const bool close_row = plugin_->has_close_row();
    const bool in_battle = scene().io().in_battle();
    // With nothing to list, the rows added so far go too, the organize row among them. The header
    // is put back, and one line of text takes the place of the rows.
    if (widget.line_count() == before) {
        for (const auto place :
             {widget_t::button_place_t::left, widget_t::button_place_t::right, widget_t::button_place_t::close}) {
            widget.remove_button(place);
        }
        widget.clear_rows();
        add_header(widget);
        // A close row follows only outside battle. The text then gets the same prefix as that row
        // and is marked to be skipped, which leaves the close row to be chosen.
        const bool close_follows = close_row && !in_battle;
        const std::u16string text =
            (close_follows ? plugin_->command_prefix() : std::u16string()) + general_text(plugin_->empty_text_id());
        widget.add_row_ex(widget::align_t::start, text, list_row::empty, empty_colour,
                          empty_flags | (close_follows ? menu2::item_flags::skip : 0));
        set_cancel_on_empty(true);
    }
    if (close_row) {
        // In battle the list closes by a button and not by a row, with the same id, so decide
        // treats both alike.
        if (in_battle) {
            widget.add_close_button(list_row::close);
        } else {
            widget.add_row_ex(widget::align_t::start, plugin_->command_prefix() + general_text(list_row::close),
                              list_row::close, command_colour, command_flags);
        }
    }

    std::int32_t index = plugin_->initial_index();
    if (index == -1 && organize_row) {
        index = (!plugin_->header_left().empty() || !plugin_->header_right().empty()) ? 1 : 0;
    }
    if (index != -1) {
        widget.set_pending_line(index);
        // The cursor callback is called by hand for the starting line, with the column first and
        // the line second.
        if (widget.grid().CursorFunc) {
            widget.grid().CursorFunc(widget.grid(), {0, index});
        }
    }
    // Last, so the plugin finds the finished list, close row and starting line included.
    plugin_->after_fill(*this, widget, store);
}

void itemlike_menu_t::restore(widget_t& widget, const store_t& store) {
    if (plugin_->paged()) {
        const std::int32_t page = plugin_->page();
        const std::int32_t pages = plugin_->pages();
        // The page that the cursor was on has gone: the cursor goes to the last row of the new last page.
        if (pages + 1 == store.pages && page + 1 == store.page && page == pages - 1) {
            const std::int32_t last = plugin_->locate_row(*this, true, -1);
            // When the plugin finds no last row, the ordinary restoring below applies.
            if (last >= 0) {
                widget.set_pending_scroll(0);
                widget.set_pending_line(last);
                return;
            }
        }
    }
    widget.set_pending_scroll(store.scroll);
    // A row that cannot be found again gives a negative index, which becomes the first line.
    widget.set_pending_line(std::max(0, plugin_->locate_row(*this, false, store.index)));
}

void itemlike_menu_t::apply(result_id result, inputter::state_t& state) {
    apply_result(result, state);
}

void itemlike_menu_t::decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state,
                             bool by_mouse) {
    // Without a payload there is nothing to choose, and without the callback no row can be
    // decided.
    if (!on_decide_ || !payload) {
        return;
    }
    if (payload_is_int(payload)) {
        const std::int32_t id = payload->to_int();
        // The text of an empty list closes the menu just as the close row does.
        if (id == list_row::close || id == list_row::empty) {
            play_menu_sound(menu_sound::cancel);
            const result_id closing = plugin_->close_result(state);
            // No opinion from the plugin means a plain close; anything else it returns takes the
            // place of that.
            apply(closing == io_t::result_no_opinion ? io_t::result_close : closing, state);
        } else if (id == list_row::organize) {
            // The container is tested before anything is sorted; a list whose plugin offers none
            // refuses.
            if (!container()) {
                play_menu_sound(menu_sound::refuse);
                apply(io_t::result_refused, state);
                return;
            }
            play_menu_sound(menu_sound::decide);
            organize_items(*container(), sort_context(scene()));
            // Sorting changes only the records, so the rows have to be made anew to show the
            // order.
            rebuild();
            apply(io_t::result_stay, state);
        }
        return;
    }
    if (const auto* command = payload_as<command_payload_t>(payload)) {
        result_id result = plugin_->decide_command(command->first, command->second, state, *this, balloon_tokens());
        // Results are ordered, and those from result_close upwards leave the list. For these alone
        // the plugin may substitute its own closing result.
        if (result >= io_t::result_close) {
            if (const result_id closing = plugin_->close_result(state); closing != io_t::result_no_opinion) {
                result = closing;
            }
        }
        apply(result, state);
        return;
    }
    const auto* row = payload_as<row_payload_t>(payload);
    if (!row) {
        return;
    }
    // The state stored with the row decides, not a fresh question to the data. The hold on the
    // cursor is lifted so that a refused choice does not leave it in place.
    if (!row->second) {
        set_hold(false);
        play_menu_sound(menu_sound::refuse);
        return;
    }
    if (!row->first || !cell) {
        return;
    }
    // The row may go with the widget while it decides.
    const std::shared_ptr<const itemlike_data_t> data = row->first;
    // The decision may close this menu, so the node keeps itself alive to the end of the function.
    const std::shared_ptr<menu_node_t> keep = self();
    result_id result = on_decide_(*this, *cell, *data, state, by_mouse);
    // After a rebuild the list is still open, so the hold follows what the plugin wants now.
    if (result == io_t::result_rebuild) {
        set_hold(plugin_->holds_cursor());
    }
    if (result >= io_t::result_close) {
        if (const result_id closing = plugin_->close_result(state); closing != io_t::result_no_opinion) {
            result = closing;
        }
    }
    // A result that could not be applied leaves the player in the list, with the cursor free
    // again.
    if (!apply_result(result, state)) {
        set_hold(false);
    }
}

void itemlike_menu_t::cancel(inputter::state_t& state, bool /*by_mouse*/) {
    play_menu_sound(menu_sound::cancel);
    // Marks the input as used, so nothing else acts on the same press.
    state.fresh_input = false;
    const result_id closing = plugin_->close_result(state);
    apply(closing == io_t::result_no_opinion ? io_t::result_close : closing, state);
}

void itemlike_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    if (!entry || entry->empty()) {
        return;
    }
    // A data row describes itself, whether or not the plugin shows the balloon. The tests below
    // concern only commands and plain ids.
    if (const auto* row = payload_as<row_payload_t>(entry)) {
        if (row->first) {
            row->first->on_entry(tokens);
        }
        return;
    }
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (!plugin_->shows_balloon() || !viewer) {
        return;
    }
    std::int32_t id = 0;
    if (const auto* command = payload_as<command_payload_t>(entry)) {
        id = command->first;
    } else if (payload_is_int(entry)) {
        id = entry->to_int();
    }
    // 0 stands for an entry that is neither a command nor an id, and it has no description.
    if (id != 0) {
        if (auto description = text_description(*viewer, id)) {
            tokens.push_back(std::move(description));
        }
    }
}

void itemlike_menu_t::after_build(widget_t& widget) {
    plugin_->after_build(widget);
}

void itemlike_menu_t::on_switch(std::int32_t /*unit_id*/) {
    if (!widget()) {
        return;
    }
    // The plugin tells whether its rows depend on the unit. If not, the rows stay and only the
    // entry under the cursor is announced again.
    if (plugin_->rebuild_on_switch(*this)) {
        rebuild();
    } else {
        announce_cursor();
    }
}

Input_ID itemlike_menu_t::remap_input(Input_ID id, bool repeat, bool second) {
    // With a single page, Left and Right keep their ordinary meaning.
    if (plugin_->paged() && plugin_->pages() > 1) {
        if (id == Input_ID::Left || id == Input_ID::Right) {
            // None ends a key that turned the page; Keep leaves an unused one to the grid.
            return plugin_->turn_page(id == Input_ID::Left ? -1 : 1, repeat) ? Input_ID::None : Input_ID::Keep;
        }
    }
    return menu_node_t::remap_input(id, repeat, second);
}

void itemlike_menu_t::input(inputter::state_t& state) {
    widget_t* widget = this->widget();
    if (!state.fresh_input || !widget || !topmost(*widget) ||
        (!plugin_->number_keys_register() && !plugin_->number_keys_decide())) {
        return;
    }
    if (!menu_hooks().fired_shortcut_key) {
        return;
    }
    const std::int32_t slot = menu_hooks().fired_shortcut_key();
    // A number outside 0 to 9 means that no shortcut key fired.
    if (slot < 0 || slot >= shortcut_slots) {
        return;
    }
    // From here on the key counts as used, even if it ends in a refusal.
    state.fresh_input = false;
    const std::shared_ptr<menu_node_t> keep = self();
    // Registering goes first: a plugin that asks for both uses of the number keys gets only this
    // one.
    if (plugin_->number_keys_register()) {
        // The key registers the row under the cursor.
        if (const auto* row = payload_as<row_payload_t>(current_entry()); row && row->first) {
            const itemlike_data_t::key_t key = row->first->shortcut_key();
            bool opened = false;
            // A key whose first part is 0 names nothing that could be registered, and the row
            // itself can also decline. Both end in the refusing sound.
            if (key.first != 0 && row->first->registrable()) {
                opened = menu_hooks().open_shortcut_registration(*this, state, slot, key, balloon_tokens());
            }
            play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
            return;
        }
    } else if (menu2::CMenu2Item* cell = widget->grid().GetItemAt(0, slot)) {
        // The key chooses its own slot's row, wherever the cursor stands.
        if (const any::CAny* payload = widget->value_of(cell)) {
            // Takes the same path as choosing the row by hand, so disabled rows and closing
            // results are treated alike.
            decide(cell, payload, state, false);
            return;
        }
    }
    // Reached when the cursor is not on a data row, or when the slot has no row with a value.
    play_menu_sound(menu_sound::refuse);
}

// Answers from the flag read at construction and does not ask the plugin again. The result refers
// to the caller's own variable.
bool& itemlike_menu_t::fixed(bool& out) const {
    out = fixed_order_;
    return out;
}

// Null for a plugin that cannot be organized, which callers use as the test for it.
std::vector<data::item_record_t>* itemlike_menu_t::container() {
    auto* organizable = dynamic_cast<organizable_t*>(plugin_.get());
    return organizable ? organizable->container() : nullptr;
}

void itemlike_menu_t::organize(std::int32_t argument) {
    auto* organizable = dynamic_cast<organizable_t*>(plugin_.get());
    if (!organizable) {
        return;
    }
    // Kept as a copy and put back after the rebuild, so the remembered place is the one from
    // before the sort.
    const store_t remembered = position();
    organizable->organize(argument);
    rebuild();
    position() = remembered;
    if (widget_t* widget = this->widget()) {
        // Looks for the organize row by its id, since its line depends on the header. If the row
        // is not shown, nothing is coloured.
        widget->for_each_row([](any::CAny& value, menu2::CMenu2Item& left, menu2::CMenu2Item* right) {
            if (payload_is_int(&value) && value.to_int() == list_row::organize) {
                // The row stays as bright behind another menu, to show that the list has been organized.
                for (menu2::CMenu2Item* cell : {&left, right}) {
                    if (cell) {
                        for (const auto state : {menu2::draw_state_t::active, menu2::draw_state_t::in_front_group,
                                                 menu2::draw_state_t::behind}) {
                            cell->SetColor(state, organized_colour);
                        }
                    }
                }
                return false;
            }
            return true;
        });
    }
}

// Opening.

bool open_itemlist(menu_node_t& opener, inputter::state_t& state, std::unique_ptr<itemlike_plugin_t> plugin) {
    return open_list(opener, state, std::move(plugin), row_decide);
}

bool open_shortcut_itemlist(menu_node_t& opener, inputter::state_t& state, std::unique_ptr<itemlike_plugin_t> plugin) {
    return open_list(opener, state, std::move(plugin), shortcut_decide);
}

// The chain is empty because a root list has no menu above it. Null comes back both for a missing
// plugin and for a list that got no widget.
std::shared_ptr<itemlike_menu_t> make_root_itemlist(system_t& scene, std::unique_ptr<itemlike_plugin_t> plugin) {
    if (!plugin) {
        return nullptr;
    }
    auto menu = pre_shared::make<itemlike_menu_t>(scene, node_t::chain_t{}, std::move(plugin), row_decide);
    return menu->widget() ? menu : nullptr;
}

// Row sub-menus.

itemlike_submenu_t::itemlike_submenu_t(system_t& scene, const chain_t& parent_chain, const itemlike_data_t& row)
    : menu_node_t(scene, parent_chain), row_data_(row.clone()) {}

menu2::Input_ID itemlike_submenu_t::remap_sides_to_pages(menu2::Input_ID id, bool repeat, bool second) {
    if (id == Input_ID::Left) {
        return Input_ID::PageDown;
    }
    if (id == Input_ID::Right) {
        return Input_ID::PageUp;
    }
    return menu_node_t::remap_input(id, repeat, second);
}

// Reads both forms of a command: one made for a unit gives its id and that unit, a plain number
// gives unit 0. Anything else becomes id 0 with unit 0.
std::pair<std::int32_t, std::int32_t> command_of(const any::CAny* payload) {
    if (const auto* command = payload_as<race_with<std::int32_t>>(payload)) {
        return {command->id, command->unit};
    }
    return {payload_is_int(payload) ? payload->to_int() : 0, 0};
}

std::u16string itemlike_submenu_ex2::refusal_text(std::int32_t id, std::int32_t extra) {
    // The explanation belongs to the command, the name to the unit it was for.
    const std::u16string& explanation = bt_text(text_group::general, id < 0 ? -id : id, 3);
    // Only a text with a place for the name is formatted; others are returned as they stand.
    if (explanation.find(u"%s") == std::u16string::npos) {
        return explanation;
    }
    return os::format(explanation, bt_text(text_group::names, extra));
}

void itemlike_submenu_ex2::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                                  bool by_mouse) {
    const auto [id, extra] = command_of(payload);
    // Running the command may close the sub-menu, and the refusal below still needs the scene.
    const std::shared_ptr<menu_node_t> keep = self();
    const result_id result = run_command(id, extra, state, by_mouse);
    // This relies on the order of the results: those below result_stay leave the snapshot as it
    // is.
    if (result >= io_t::result_stay) {
        menu_hooks().mark_snapshot_stale(false);
    }
    // Only a result that could not be applied brings up the notice explaining why.
    if (!apply_result(result, state)) {
        Interface::make_notice_msgbox(scene(), refusal_text(id, extra), {});
    }
}

void itemlike_submenu_ex2::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const auto [id, extra] = command_of(entry);
    describe_command(id, extra, tokens);
}

} // namespace velmora::camp
