/*
 * Runs the settings menu and the battle options menu below it, from drawing the rows to storing
 * what the player picks. A row carries an integer id as its payload; payload_id() reads it back in
 * decide(), which acts on it, and in on_entry(), which turns it into help text. The options menu
 * keeps no copy of a setting: a choice goes through store_setting() first, and rebuild() then
 * shows the rows as the settings now stand. The text helpers cut one long sort explanation down to
 * the part that belongs to a single mode.
 */
#include "camp/menu/config_menu.h"

#include "camp/facility/facilities.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/key_config_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/text/description_text.h"
#include "core/node/state.h"
#include "data/locale/messages.h"
#include "data/text/text_table.h"
#include "process/commands.h"
#include "process/run_state.h"
#include "settings/options.h"
#include "store/io/io.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora::camp {
namespace {

using settings::option_t;

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t title_colour = 0xFF00FFFF;
constexpr std::u16string_view blank_icon = u"{00}";
constexpr std::u16string_view check_icon = u"{20}";

// In display order. The leave row is missing here because its form depends on whether a battle is
// running; fill_rows() adds it last.
constexpr std::int32_t config_rows[] = {config_row::keys, config_row::options, config_row::system_menu,
                                        config_row::exit};

/// A switch of the options menu: its row, its setting, and the value that the program starts with.
struct switch_row_t {
    std::int32_t row;
    option_t option;
    std::int32_t initial;
};
// Both fill_rows() and decide() work from this table, so a switch added here is drawn and can be
// toggled without further code. A wrong initial value would make store_setting() skip a choice
// that differs from the real start value.
constexpr switch_row_t switch_rows[] = {
    {config_row::skip, option_t::BtlSkipEnable, 0},
    {config_row::text_visible, option_t::BtlTextVisible, 1},
    {config_row::exclamation, option_t::BtlExclamation, 1},
};
// Serves twice: as the start value for store_setting(), and as the one mode whose help leaves out
// the closing note.
constexpr std::int32_t initial_sort_mode = 2;

// Zero stands for "no id": a payload that is not an integer gives it too, so no row that can be
// chosen may use 0.
std::int32_t payload_id(const any::CAny* payload) {
    return payload_is_int(payload) ? payload->to_int() : 0;
}

const std::u16string& general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::u16string app_message(std::int32_t number) {
    return std::u16string(message_text_or_empty(message_group_t::app, number));
}

/// Stores the setting's value unless it is the value the program starts with and nothing was stored before: a player
/// who never changed it keeps following the program's choice.
void store_setting(option_t option, std::int32_t value, std::int32_t initial) {
    // With an initial value of 1, switching to 0 is stored because it differs. Switching back to 1
    // is then stored as well, since an entry exists by now; without the is_stored() test the old 0
    // would stay in the store.
    settings::set(option, value);
    if (value != initial || settings::is_stored(option)) {
        settings::store(option);
    }
}

bool is_line_end(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}
bool is_tab_or_line_end(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r';
}
bool is_space(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == u'\u00A0' ||
           c == u'\u3000' || c == u'\u2028' || c == u'\u2029' || c == u'\uFEFF';
}

/// Every tab-indented line's text, and where the last of them ended.
std::pair<std::vector<std::u16string_view>, std::size_t> indented_lines(std::u16string_view text) {
    // "Head\n\tAB\n\t\tCD\nNote" gives {"AB", "CD"} and 13, the index of the line end after "CD".
    // With no such line the second value is 0. The views point into the argument, which must
    // outlive them.
    std::vector<std::u16string_view> lines;
    std::size_t end = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != u'\t') {
            ++at;
            continue;
        }
        std::size_t start = at;
        while (start < text.size() && text[start] == u'\t') {
            ++start;
        }
        std::size_t stop = start;
        while (stop < text.size() && !is_tab_or_line_end(text[stop])) {
            ++stop;
        }
        // Tabs with no text behind them add no entry, so they don't shift the index by which a
        // mode finds its line. At least one tab was passed, so the scan still moves forward.
        if (stop == start) {
            at = start;
            continue;
        }
        lines.push_back(text.substr(start, stop - start));
        end = stop;
        at = stop;
    }
    return {lines, end};
}

/// The first line (not starting with a tab, at least two characters) after which only white space follows.
std::optional<std::u16string_view> closing_line(std::u16string_view text) {
    // "\nNote\n" gives "Note": the scan skips the first line end, takes the text up to the next
    // one, and finds only white space after it. A line with more text below it fails from each of
    // its characters, since they all share the same stop.
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (is_tab_or_line_end(text[start])) {
            continue;
        }
        std::size_t stop = start + 1;
        while (stop < text.size() && !is_line_end(text[stop])) {
            ++stop;
        }
        if (stop - start < 2) {
            continue;
        }
        // Also true when nothing follows, so a text that ends without a line end still yields its
        // last line.
        if (std::all_of(text.begin() + static_cast<std::ptrdiff_t>(stop), text.end(), is_space)) {
            return text.substr(start, stop - start);
        }
    }
    return std::nullopt;
}

/// Every run of line ends becomes a balloon break followed by the blank icon.
std::u16string balloon_breaks(std::u16string_view text) {
    // "a\r\n\r\nb" becomes "a/{00}b": the whole run makes one break, so blank lines vanish and a
    // two-character line end doesn't count twice.
    std::u16string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == u'\r' || text[at] == u'\n') {
            while (at < text.size() && (text[at] == u'\r' || text[at] == u'\n')) {
                ++at;
            }
            out += u"/{00}";
            continue;
        }
        out += text[at++];
    }
    return out;
}

} // namespace

// For the label "X", a marked row gives "{00} X`{20}" and a marked, indented one "{00}{00}
// X`{00}{20}". Unmarked rows, captions and the leave row pass through here as well, so that their
// labels start in line with the switches.
std::u16string check_row_text(std::u16string_view label, bool marked, bool indented) {
    std::u16string text(indented ? blank_icon : u"");
    text += blank_icon;
    text += u' ';
    text += label;
    if (marked) {
        text += u'`';
        if (indented) {
            text += blank_icon;
        }
        text += check_icon;
    }
    return text;
}

// Builds the help for one sort mode: the indented line at index mode, then the closing note. If
// the lines are "AB" and "CD" and the note is "Note", mode 0 gives "{00}AB/{00}Note". A mode
// without a line of its own gets the note alone, or an empty text.
std::u16string sort_mode_body(std::u16string_view explanation, std::int32_t mode) {
    const auto [lines, end] = indented_lines(explanation);
    std::u16string body;
    if (mode >= 0 && static_cast<std::size_t>(mode) < lines.size()) {
        body = std::u16string(blank_icon) + std::u16string(lines[static_cast<std::size_t>(mode)]);
    }
    if (mode != initial_sort_mode) {
        // The search starts where the last indented line ended, so a mode's own line can't be
        // taken for the note. That end never exceeds the text's size, which keeps substr() from
        // throwing.
        if (const std::optional<std::u16string_view> note = closing_line(explanation.substr(end))) {
            if (!body.empty()) {
                body += u'\n';
            }
            body += *note;
        }
    }
    return balloon_breaks(body);
}

// The settings menu.

config_menu_t::config_menu_t(system_t& scene, const chain_t& parent_chain)
    : menu_node_t(scene, parent_chain), place_(child_position()) {
    // A scene may run without a balloon; the menu then goes without help.
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        balloon_ = viewer->show();
    }
    build();
}

// The place was worked out once in the constructor, so each build opens the menu at the same spot.
void config_menu_t::build() {
    open_menu(small_font_size, place_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void config_menu_t::fill_rows(widget_t& widget) {
    widget.add_item(general_text(config_row::title), title_colour);
    for (const std::int32_t row : config_rows) {
        widget.add_row_ex(widget::align_t::start, general_text(row), row, white);
    }
    // The close button and the plain row carry the same id, so decide() needs only one case for
    // leaving.
    if (io().in_battle()) {
        widget.add_close_button(config_row::leave);
    } else {
        widget.add_row_ex(widget::align_t::start, general_text(config_row::leave), config_row::leave, white);
    }
}

void config_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::int32_t value = payload_id(entry);
    if (value == 0) {
        return;
    }
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        if (auto description = text_description(*viewer, value)) {
            tokens.push_back(std::move(description));
        }
    }
}

void config_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                           bool by_mouse) {
    // Leaving or exiting can close this menu while its own method is still running; the extra
    // reference keeps the object alive until the return.
    const std::shared_ptr<menu_node_t> keep = self();
    switch (payload_id(payload)) {
    case config_row::leave: cancel(state, by_mouse); return;
    case config_row::keys: open_sub_menu(state, true); return;
    case config_row::options: open_sub_menu(state, false); return;
    // The leading colons matter: inside this namespace, plain command would find the menu's own
    // list of ids, which has no system_menu.
    case config_row::system_menu: ::post_command(::command::system_menu); return;
    case config_row::exit: exit(state, by_mouse); return;
    default: play_menu_sound(menu_sound::refuse); return;
    }
}

void config_menu_t::open_sub_menu(inputter::state_t& state, bool keys) {
    // The input device in use at this moment decides which key menu opens. A menu that ended up
    // without a widget is handed back as null, so that no empty child is opened and the refusal
    // sound plays.
    const bool opened = open_child(state, [&](const chain_t& chain) -> std::shared_ptr<node_t> {
        std::shared_ptr<menu_node_t> menu;
        if (!keys) {
            menu = pre_shared::make<any_config_menu_t>(scene(), chain);
        } else if (run_state().pad_in_use) {
            menu = pre_shared::make<key_config_menu_t>(scene(), chain);
        } else {
            menu = pre_shared::make<kc_targets_menu_t>(scene(), chain, data::side_t::keyboard);
        }
        return menu->widget() ? menu : nullptr;
    });
    play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
}

void config_menu_t::exit(inputter::state_t& state, bool by_mouse) {
    // A hub opened by a script gets its result before close_all(), and the settings are not
    // applied here. In any other case apply_setting() decides; if it refuses, the menu stays open
    // and the input keeps its fresh mark.
    if (auto* hub = dynamic_cast<camp_t*>(&facility()); hub && hub->from_script()) {
        hub->set_result(config_exit_result);
        play_menu_sound(menu_sound::decide);
        state.fresh_input = false;
        close_all();
        return;
    }
    const io_t::result_id result = io().apply_setting(state, by_mouse);
    if (result == io_t::result_refused) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    state.fresh_input = false;
    apply_result(result, state);
}

// The battle options.

any_config_menu_t::any_config_menu_t(system_t& scene, const chain_t& parent_chain)
    : menu_node_t(scene, parent_chain), place_(child_position()) {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        balloon_ = viewer->show();
    }
    build();
}

void any_config_menu_t::build() {
    const std::int32_t rows = io().in_battle() ? rows_in_battle : rows_in_camp;
    open_menu(small_font_size, place_, rows, width, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
    // The hook is added on the first build only, or each rebuild would add another. It holds a
    // weak pointer, so it neither keeps a closed menu alive nor touches one that is gone.
    if (!refresh_) {
        const std::weak_ptr<menu_node_t> weak = self();
        refresh_ = scene().add_settings_hook([weak](core::core_t& /*core*/) {
            if (const std::shared_ptr<menu_node_t> menu = weak.lock()) {
                menu->rebuild();
            }
        });
    }
}

void any_config_menu_t::fill_rows(widget_t& widget) {
    widget.add_item(general_text(config_row::options), title_colour);
    for (const switch_row_t& row : switch_rows) {
        widget.add_row_ex(widget::align_t::start,
                          check_row_text(general_text(row.row), settings::get(row.option) != 0, false), row.row, white);
    }
    // The caption has an empty payload, which reads as 0: it shows no help, and choosing it is
    // refused.
    widget.add_row_ex(widget::align_t::start, check_row_text(general_text(config_row::sort_caption), false, false), {},
                      caption_colour, caption_flags);
    const std::int32_t sort_mode = settings::get(option_t::BtlSortMode);
    // Modes 0, 1, 2 become the ids -1, -2, -3. The shift by one keeps mode 0 apart from the 0 that
    // means no id, and the sign keeps modes apart from the text ids of the other rows.
    for (std::int32_t mode = 0; mode < sort_modes; ++mode) {
        widget.add_row_ex(widget::align_t::start,
                          check_row_text(app_message(first_sort_name + mode), sort_mode == mode, true), -(mode + 1),
                          white);
    }
    if (io().in_battle()) {
        widget.add_close_button(config_row::leave);
    } else {
        widget.add_row_ex(widget::align_t::start, check_row_text(general_text(config_row::leave), false, false),
                          config_row::leave, white);
    }
}

void any_config_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                               bool by_mouse) {
    const std::shared_ptr<menu_node_t> keep = self();
    const std::int32_t value = payload_id(payload);
    if (value == config_row::leave) {
        // The hook goes before the menu closes, so that a change of settings can't rebuild it on
        // the way out.
        refresh_.reset();
        cancel(state, by_mouse);
        return;
    }
    // Undoes the shift made in fill_rows(): ~(-1) is 0 and ~(-3) is 2. The range test comes first,
    // so an unknown negative id falls through to the refusal below.
    if (value <= -1 && value >= -sort_modes) {
        choose_sort_mode(~value);
        return;
    }
    const auto row = std::ranges::find(switch_rows, value, &switch_row_t::row);
    if (row == std::end(switch_rows)) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // Any value other than 0 counts as on and turns to 0. The new value must be set before
    // rebuild(), because the check marks are read from the settings.
    store_setting(row->option, settings::get(row->option) == 0 ? 1 : 0, row->initial);
    rebuild();
    play_menu_sound(menu_sound::decide);
}

// Picking the mode already in force takes the same path, with the decide sound and no refusal.
void any_config_menu_t::choose_sort_mode(std::int32_t mode) {
    store_setting(option_t::BtlSortMode, mode, initial_sort_mode);
    rebuild();
    play_menu_sound(menu_sound::decide);
}

void any_config_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::int32_t value = payload_id(entry);
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (value == 0 || !viewer) {
        return;
    }
    description_t description;
    // Positive ids name their own help text. Negative ones are sort modes, whose help is put
    // together from the mode's name as heading and its share of the common explanation.
    if (value > 0) {
        description = text_description(*viewer, value);
    } else {
        const std::int32_t mode = ~value;
        description = plain_description(*viewer, app_message(first_sort_name + mode),
                                        sort_mode_body(app_message(sort_explanation), mode));
    }
    if (description) {
        tokens.push_back(std::move(description));
    }
}

// Null means either that the command is not the settings command or that the menu could not open
// its widget; the caller can't tell the two apart.
std::shared_ptr<node_t> make_config_menu(system_t& scene, std::int32_t command, const node_t::chain_t& chain) {
    if (command != command::config) {
        return nullptr;
    }
    auto menu = pre_shared::make<config_menu_t>(scene, chain);
    return menu->widget() ? menu : nullptr;
}

} // namespace velmora::camp
