/*
 * Builds a menu of choices row by row, offers it, and hands the answer to the script, the choice
 * record and the back-log. Rows added one at a time gather in a menu that is not yet on offer;
 * select_command() appends its own rows and then offers it. From there the menu's events drive it:
 * deciding, cancelling and shortcut keys lead to close(), which destroys the menu. `state` holds
 * it only weakly, so its end is noticed by looking. A replay builds no menu and only sets the
 * recorded answer.
 */
#include "scenario/choice/selection.h"

#include "data/locale/font_sets.h"
#include "data/locale/messages.h"
#include "device/input/di_application.h"
#include "foundation/system/log.h"
#include "platform/math/convert.h"
#include "platform/math/vector.h"
#include "platform/window/main_window.h"
#include "scenario/choice/choice_item.h"
#include "scenario/choice/menu_look.h"
#include "scenario/flow/modes.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/fonts.h"
#include "scenario/message/indicator.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/flags.h"
#include "scenario/state/global_words.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "script/variables.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t choice_speaker_message = 128;
constexpr std::int32_t cancel_message = 129;
constexpr choice_t cancelled{-1, -1};
constexpr math::vec2_t screen_centre{0.5F, 0.5F};
/// The rows' worth of room that the frame and some air take.
constexpr std::int32_t spare_rows = 4;

void set_answer(choice_t answer) {
    set_named_int(result_variable, answer.result);
    set_named_int(code_variable, answer.code);
}

void record_answer(choice_t answer) {
    set_answer(answer);
    progress().record_choice(answer);
}

class CSelectMenu final : public CMenu {
public:
    explicit CSelectMenu(math::vec2_t centre) : centre_(centre) {}

    void add(choice_item_t item) {
        const std::int32_t row = AddTextItem(std::move(item.row));
        if (item.is_default) {
            default_row_ = row;
        }
        // emplace() keeps the first row when two claim the same key, while of several default rows
        // the last one counts.
        for (const std::uint32_t key : item.keys) {
            shortcuts_.emplace(key, row);
        }
    }

    void lay_out() {
        const math::rect_t& view = settings::screen().view;
        // Building the frame readies the buttons; a message box that is not up leaves the whole screen to the menu.
        const std::optional<std::int32_t> limit = message_window_top_limit();
        const std::int32_t room = (ButtonsReady() ? limit : std::nullopt).value_or(view.bottom) - view.top;
        // With a room of 720 and rows of 36, 20 fit and 4 are spared, so up to 16 show; five items
        // then take 180. The result is at least 1, however small the room.
        const std::int32_t rows = std::max(room / std::max(row_height(), 1) - spare_rows, 1);
        SetSize(std::nullopt, std::min(rows, item_count()) * row_height());
        // Going back to the default position first gives the shift a fixed base; otherwise calling
        // this again for each added row would add the shift up.
        SetPosition(std::nullopt, std::nullopt);
        const auto shift = [](float fraction, std::int32_t length) {
            // 0.5 means no shift; 0.25 on a width of 1280 moves the menu by -320. The clamp limits
            // it to one full view length either way.
            return math::to_int(std::clamp(fraction - 0.5F, -1.0F, 1.0F) * static_cast<float>(length));
        };
        SetPosition(content_rect().left + shift(centre_.x, view.width()),
                    content_rect().top + shift(centre_.y, view.height()));
    }

    void offer(const selection_t& selection, std::string hover_function) {
        number_ = selection.number;
        cancellable_ = selection.cancellable;
        hover_function_ = std::move(hover_function);
        offered_ = true;
        Activate();
        lay_out();
        // A default row of 0 in the command counts as not given, and the row marked among the
        // items is used, or else row 0. Too large a number lands on the last row: 7 among 3 rows
        // gives 2.
        const std::int32_t row = selection.default_row > 0 ? selection.default_row : default_row_;
        MoveCursor(std::min(row, item_count() - 1) - current());
    }

    [[nodiscard]] bool offered() const { return offered_; }

    bool on_event(const event_t& event) {
        switch (event.code) {
        case code_t::decide: return choose(event.value);
        case code_t::cancel: return cancel();
        case code_t::cursor_changed: tell_script_of_hover(event.value); break;
        case code_t::frame: take_shortcut(); break;
        case code_t::destroyed:
            discard_input();
            clear_current_slot_text();
            break;
        default: break;
        }
        return false;
    }

private:
    bool can_choose(std::int32_t row) {
        // The range is tested first, so GetItem() only sees rows that exist.
        return row >= 0 && row < item_count() && (GetItem(row).flags & (SItem::unselectable | SItem::undecidable)) == 0;
    }

    bool choose(std::int32_t row) {
        if (!can_choose(row)) {
            return false;
        }
        // Taken choices are marked under the script at the back of the call stack; with an empty
        // stack nothing is marked, but the answer still counts.
        if (const auto frames = script_call_stack(); !frames.empty()) {
            MarkChoiceTaken(frames.back().script, number_, row);
        }
        close({row, GetItem(row).code}, GetItem(row).text, decide_sound);
        return true;
    }

    bool cancel() {
        if (cancellable_) {
            close(cancelled, system_message(cancel_message), cancel_sound);
        }
        return cancellable_;
    }

    // `text` may view a row of this menu, so Destroy() comes last.
    void close(choice_t answer, std::u16string_view text, std::u16string_view sound) {
        record_answer(answer);
        msgwin_state().Record(text, system_message(choice_speaker_message));
        play_system_sound(sound);
        Destroy();
    }

    void tell_script_of_hover(std::int32_t row) {
        if (!hover_function_.empty() && is_alive() && row >= 0 && row < item_count()) {
            CallScriptFunction(hover_function_, {static_cast<double>(row), static_cast<double>(GetItem(row).code)});
        }
    }

    // Runs on each frame event. Keys are tried in ascending order of their codes, skipping rows
    // that cannot be chosen. The loop returns right after Notify(), as deciding may destroy the
    // menu that owns the map.
    void take_shortcut() {
        for (const auto& [key, row] : shortcuts_) {
            if (window::is_active() && key_triggered(key) && can_choose(row)) {
                MoveCursor(row - current());
                Notify(code_t::decide, row);
                return;
            }
        }
    }

    math::vec2_t centre_;
    std::map<std::uint32_t, std::int32_t> shortcuts_;
    std::int32_t default_row_ = 0;

    bool offered_ = false;
    std::int32_t number_ = 0;
    bool cancellable_ = false;
    std::string hover_function_;
};

struct {
    /// The one being built, or else the one on offer.
    std::weak_ptr<CSelectMenu> menu;
    math::vec2_t next_centre = screen_centre;
    gfx::color_t color = 0xffffffff;
} state;

std::shared_ptr<CSelectMenu> live_menu() {
    const auto menu = state.menu.lock();
    // A destroyed menu can still be held by someone else, so a successful lock() is not enough.
    return menu && menu->is_alive() ? menu : nullptr;
}

std::shared_ptr<CSelectMenu> menu_under_construction() {
    if (const auto menu = live_menu(); menu && !menu->offered()) {
        return menu;
    }
    // The position serves one menu and falls back to the centre; the colour stays for later menus
    // too.
    const auto menu = CMenu::Create<CSelectMenu>(std::exchange(state.next_centre, screen_centre));
    open_story_menu(*menu, std::nullopt, [](CMenu& self, const CMenu::event_t& event) {
        return static_cast<CSelectMenu&>(self).on_event(event);
    });
    font::description_t font = message_font_set()[0];
    font.font.height = message_font_size();
    menu->SetFont(font);
    menu->color = state.color;
    SetNextPageMark(false);
    state.menu = menu;
    return menu;
}

void show_question() {
    flush_page_lines();
    restart_snapshot_text();
}

void replay_selection() {
    const std::size_t index = progress().replay_index();
    if (const std::optional<choice_t> answer = progress().replay_choice()) {
        // Not record_answer(): the answer comes from the record already.
        set_answer(*answer);
    } else {
        DebugPrint("Script Loading Error. select(%d)", index);
    }
    // All that the menu would have used up, lest it fall to the next page or menu.
    state.next_centre = screen_centre;
    show_question();
    // Holds to the end of the function, and so covers Commit().
    const flag_scope_t unrecorded(flag_t::disable_record, true);
    msgwin_state().Commit();
    clear_current_slot_text();
}

} // namespace

void add_select_item(std::u16string_view text, std::int32_t code, std::u16string_view balloon) {
    fast_forward().reach_choice();
    if (fast_forward().replaying()) {
        return;
    }
    const auto menu = menu_under_construction();
    if (std::optional<choice_item_t> item = parse_choice_item(text)) {
        item->row.code = code;
        item->row.balloon = balloon;
        menu->add(std::move(*item));
        menu->lay_out();
    } else {
        // Rows added before go with it; the next call finds no live menu and starts a new one.
        menu->Destroy();
    }
}

void select_command(const selection_t& selection) {
    save_point_reached();
    fast_forward().reach_choice();
    if (fast_forward().replaying()) {
        replay_selection();
        return;
    }
    std::span<const std::u16string> texts(selection.texts.begin(), std::ranges::find(selection.texts, u""));
    std::string hover_function;
    if (!texts.empty() && texts.front().starts_with(u'$')) {
        // `$moved` gives the function `moved`; the rows start with the text after it.
        hover_function = os::to_utf8(texts.front().substr(1));
        texts = texts.subspan(1);
    }
    const auto menu = menu_under_construction();
    // Codes count these texts alone: after two rows from add_select_item(), the first text is row
    // 2 with code 0.
    for (std::int32_t code = 0; const std::u16string& text : texts) {
        menu->AddTextItem({.text = u" " + text + u" ", .code = code++});
    }
    // Answered as if cancelled, even when the selection is not cancellable, so the script gets an
    // answer without a menu to wait for.
    if (menu->item_count() == 0) {
        DebugPrint("Select(%d): error. There is nothing to choose from.", selection.number);
        record_answer(cancelled);
        menu->Destroy();
        return;
    }
    menu->offer(selection, std::move(hover_function));
    show_slots_at_once();
    interrupt_skip_mode();
    show_question();
}

bool selection_open() {
    const auto menu = live_menu();
    return menu && menu->offered();
}

// Reads whichever menu is alive, on offer or still being built; without one the list is empty.
std::vector<std::u16string> selection_texts() {
    std::vector<std::u16string> texts;
    const auto menu = live_menu();
    for (std::int32_t row = 0; menu && row < menu->item_count(); ++row) {
        texts.push_back(menu->GetItem(row).text);
    }
    return texts;
}

void set_next_menu_position(float x, float y) {
    // One NaN discards both coordinates.
    state.next_centre = std::isnan(x) || std::isnan(y) ? screen_centre : math::vec2_t{x, y};
}

void set_menu_color(gfx::color_t color) {
    state.color = color;
}

void reset_selection() {
    state = {};
}

} // namespace scenario
