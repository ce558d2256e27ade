/*
 * Shows a text as a menu whose rows only serve for reading, and copies it to the back-log. The
 * handler carries a weak reference to the menu that was active before, so that closing can give
 * the focus back to it. Moving up past the first row opens the back-log; moving down past the last
 * closes the notice.
 */
#include "scenario/choice/notice.h"

#include "platform/math/convert.h"
#include "scenario/choice/menu_look.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/global_words.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "settings/screen.h"

#include <algorithm>
#include <memory>
#include <string>

namespace scenario {
namespace {

using code_t = CMenu::code_t;

CMenu::SItem row_of(std::u16string_view line) {
    CMenu::SItem row{.flags = CMenu::SItem::no_cursor_bar};
    if (line.starts_with(u'*')) {
        row.flags |= CMenu::SItem::unselectable;
        row.color = heading_color;
        line.remove_prefix(1);
    } else if (line.starts_with(u'+')) {
        row.flags |= CMenu::SItem::centred;
        line.remove_prefix(1);
    }
    row.text = line;
    return row;
}

// `a{b}c` becomes `ac`; a brace that is never closed takes the rest of the text with it.
std::u16string without_icons(std::u16string text) {
    for (std::size_t open = 0; (open = text.find(u'{', open)) != text.npos;) {
        const std::size_t close = text.find(u'}', open);
        text.erase(open, close == text.npos ? close : close + 1 - open);
    }
    return text;
}

bool close_notice(CMenu& menu, const std::weak_ptr<CMenu>& menu_before) {
    // Refuses to close while the back-log is up or the wait timer runs; the reader has to ask
    // again.
    if (msgwin_state().IsOpen() || input_guard().wait_timer > 0) {
        return false;
    }
    menu.Destroy();
    if (const auto before = menu_before.lock(); before && before->is_alive()) {
        before->Activate();
    }
    return true;
}

bool look_back() {
    if (!msgwin_state().IsOpen()) {
        OpenLogByKey();
    }
    return false;
}

bool on_notice_event(CMenu& menu, const CMenu::event_t& event, const std::weak_ptr<CMenu>& menu_before) {
    switch (event.code) {
    case code_t::decide:
    case code_t::cancel: return close_notice(menu, menu_before);
    case code_t::page_up:
    case code_t::up: return event.value == 0 && look_back();
    case code_t::down: return event.value >= menu.item_count() - 1 && close_notice(menu, menu_before);
    case code_t::wheel: return event.value < 0 ? look_back() : event.value > 0 && close_notice(menu, menu_before);
    case code_t::destroyed: discard_input(); return false;
    default: return false;
    }
}

} // namespace

void show_message_menu(std::u16string_view text, float y, bool modal) {
    if (fast_forwarding()) {
        return;
    }
    save_point_reached();
    const math::rect_t& view = settings::screen().view;
    // On a view 720 high, 0.25 puts the top 180 below the view's. Above 1 counts as 1; zero,
    // negative and NaN mean the very top.
    const std::int32_t top =
        view.top + math::to_int(static_cast<float>(view.height()) * (y > 0 ? std::min(y, 1.0F) : 0));
    // Taken before the new menu exists, so it cannot be the notice itself.
    const auto on_event = [before = std::weak_ptr(CMenu::Active())](CMenu& menu, const CMenu::event_t& event) {
        return on_notice_event(menu, event, before);
    };
    const auto menu = CMenu::Create();
    if (!open_story_menu(*menu, top, on_event, modal ? CMenu::modal : CMenu::display_only)) {
        return;
    }

    std::u16string logged;
    const std::u16string expanded = expand_global_words(text);
    // `*Title/one//two` gives three rows, since empty pieces are skipped; this also makes a CR LF
    // pair one break.
    for (std::u16string_view rest = expanded; !rest.empty();) {
        const std::u16string_view line = rest.substr(0, rest.find_first_of(u"\r\n/"));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (!line.empty()) {
            // The row's text is read back without its mark, so a leading `*` or `+` stays out of
            // the log.
            logged += menu->GetItem(menu->AddTextItem(row_of(line))).text + u'\n';
        }
    }
    discard_input();
    menu->Activate();
    msgwin_state().Record(without_icons(std::move(logged)));
}

} // namespace scenario
