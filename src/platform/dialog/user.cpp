/*
 * Carries out a user's actions on a dialog, whether they come from drawn controls, from keys or
 * from a responder that answers in the user's place. Actions on a control go through reach(),
 * which refuses those that cannot be used and moves the focus, then change the state and last call
 * the handler, so that the handler sees the new state. press() turns keys into the same actions.
 * Handlers may change or end the dialog, so pointers to controls are looked up anew rather than
 * kept across them. Responder scopes form a stack through innermost_responder.
 */
#include "platform/dialog/user.h"

#include "platform/window/key_codes.h"
#include "platform/window/queue.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace dialog {
namespace {

responder_scope_t* innermost_responder = nullptr;

/// Takes a copy, because a handler may replace itself.
void call(control_t::handler_t handler) {
    if (handler) {
        handler();
    }
}

std::u16string within_limits(const control_t& edit, std::u16string_view typed) {
    std::u16string text(typed);
    std::erase_if(text, [&](char16_t unit) {
        return (edit.digits_only && (unit < u'0' || unit > u'9')) || (!edit.multiline && unit < u' ');
    });
    // Lengths count UTF-16 units, and a maximum of 0 sets no limit.
    if (edit.max_length > 0 && std::ssize(text) > edit.max_length) {
        // A low surrogate just past the cut means that its first half would be left alone, so that
        // goes too. With a maximum of 3 and the units a, b, high, low, the text is cut to 2.
        const bool splits_pair = (text[edit.max_length] & 0xFC00) == 0xDC00;
        text.resize(edit.max_length - (splits_pair ? 1 : 0));
    }
    return text;
}

/// Where a key leads from `now` in a row from `first` to `last`.
std::optional<int> stepped(std::uint8_t key, int now, int first, int last) {
    // A fifth of the range, but at least 1: 20 for 0 to 100, and 1 for 0 to 3.
    const int page = std::max((last - first) / 5, 1);
    // An empty list comes with last = -1, below first. This order of max and min then gives 0,
    // where std::clamp would be undefined; select() refuses both 0 and -1 for such a list.
    const auto within = [&](int value) { return std::max(first, std::min(value, last)); };
    switch (key) {
    case VK_LEFT:
    case VK_UP: return within(now - 1);
    case VK_RIGHT:
    case VK_DOWN: return within(now + 1);
    case VK_PRIOR: return within(now - page);
    case VK_NEXT: return within(now + page);
    case VK_HOME: return first;
    case VK_END: return last;
    default: return std::nullopt;
    }
}

} // namespace

const control_t& user_t::operator[](int id) const {
    const control_t* const control = dialog_.find_anywhere(id);
    return control ? *control : dialog_[id];
}

// Null when the dialog has ended or the control is missing, cannot take focus or is of another
// kind. The second lookup keeps the result current even if moving the focus changed the controls.
control_t* user_t::reach(int id, std::initializer_list<kind_t> kinds) {
    const control_t* const control = dialog_.find_anywhere(id);
    if (dialog_.ended() || !control || !control->takes_focus() || std::ranges::count(kinds, control->kind) == 0) {
        return nullptr;
    }
    dialog_.focus(id);
    return dialog_.find_anywhere(id);
}

bool user_t::click(int id) {
    control_t* const control =
        reach(id, {kind_t::button, kind_t::check_box, kind_t::toggle_button, kind_t::radio_button, kind_t::link});
    if (!control) {
        return false;
    }
    if (control->kind == kind_t::radio_button) {
        check_radio_button(*control);
    } else if (control->kind == kind_t::check_box || control->kind == kind_t::toggle_button) {
        control->checked = !control->checked;
    } else if (control->kind == kind_t::button && !control->on_click) {
        // Without a handler of its own a button ends the dialog with its id, except that
        // on_cancel, if set, takes over for IDCANCEL.
        id == IDCANCEL&& dialog_.on_cancel ? call(dialog_.on_cancel) : dialog_.end(id);
        return true;
    }
    call(control->on_click);
    return true;
}

// A group is an unbroken run of radio buttons in the order of all_controls(). With a label, radio
// buttons A, B and C, and an edit, choosing B walks back to A, then sets A, B and C to false, true
// and false and stops at the edit.
void user_t::check_radio_button(const control_t& chosen) {
    const std::vector<control_t*> all = dialog_.all_controls();
    auto member = std::ranges::find(all, &chosen);
    while (member != all.begin() && member[-1]->kind == kind_t::radio_button) {
        --member;
    }
    for (; member != all.end() && (*member)->kind == kind_t::radio_button; ++member) {
        (*member)->checked = *member == &chosen;
    }
}

bool user_t::type(int id, std::u16string_view text) {
    control_t* const edit = reach(id, {kind_t::edit});
    if (!edit) {
        return false;
    }
    // Input that the limits reduce to the present text calls no handler, but still counts as done.
    if (std::u16string allowed = within_limits(*edit, text); allowed != edit->text) {
        edit->text = std::move(allowed);
        call(edit->on_change);
    }
    return true;
}

bool user_t::select(int id, int index) {
    control_t* const list = reach(id, {kind_t::combo_box, kind_t::list_box, kind_t::tabs, kind_t::button});
    if (!list || index < 0 || index >= std::ssize(list->items)) {
        return false;
    }
    // A button's items act as commands, so picking the same one twice reports it twice; elsewhere
    // only a change is reported.
    if (std::exchange(list->selection, index) != index || list->kind == kind_t::button) {
        call(list->on_change);
    }
    return true;
}

bool user_t::slide(int id, int value) {
    control_t* const slider = reach(id, {kind_t::slider});
    if (!slider) {
        return false;
    }
    value = std::max(slider->minimum, std::min(value, slider->maximum));
    if (std::exchange(slider->value, value) != value) {
        call(slider->on_change);
    }
    return true;
}

bool user_t::drag(int id, int value) {
    // Looked up after slide(), because on_change may have altered the controls. on_drag is called
    // even if the value stayed the same.
    const control_t* const slider = slide(id, value) ? dialog_.find_anywhere(id) : nullptr;
    if (slider) {
        call(slider->on_drag);
    }
    return slider != nullptr;
}

bool user_t::release(int id) {
    const control_t* const slider = reach(id, {kind_t::slider});
    if (slider) {
        call(slider->on_release);
    }
    return slider != nullptr;
}

void user_t::accept() {
    const control_t* const focused = dialog_.find_anywhere(dialog_.focused());
    // A focused button that refuses the click falls through to the default button.
    if (focused && (focused->kind == kind_t::button || focused->kind == kind_t::link) && click(focused->id)) {
        return;
    }
    const std::vector<control_t*> all = dialog_.all_controls();
    const auto preferred = std::ranges::find_if(all, &control_t::is_default);
    click(preferred != all.end() ? (*preferred)->id : IDOK);
}

// Tries on_cancel, then the cancel button's handler, then ending the dialog. Without on_cancel, a
// disabled cancel button blocks all of it.
void user_t::cancel() {
    const control_t* const button = dialog_.find_anywhere(IDCANCEL);
    if (dialog_.on_cancel) {
        call(dialog_.on_cancel);
    } else if (button && button->on_click) {
        call(button->enabled ? button->on_click : nullptr);
    } else if (!button || button->enabled) {
        dialog_.end(IDCANCEL);
    }
}

void user_t::move_focus(int step) {
    const std::vector<control_t*> all = dialog_.all_controls();
    const auto count = std::ssize(all);
    auto index = std::ranges::find(all, dialog_.find_anywhere(dialog_.focused())) - all.begin();
    // With nothing focused, index equals count. A forward step must then start from -1 to reach 0;
    // a backward one works as it is: of 4 controls, (4 - 1 + 4) % 4 = 3, the last.
    if (index == count && step > 0) {
        index = -1;
    }
    // Goes round once at most, ending on the starting control, so it stops even if nothing takes
    // focus. With no controls the division by count is never reached.
    for (auto tries = count; tries > 0; --tries) {
        index = (index + step + count) % count;
        if (all[index]->takes_focus()) {
            dialog_.focus(all[index]->id);
            return;
        }
    }
}

// False means that the key was not used. Enter in a multiline edit ends that way through
// step_by_key(), so that it can serve as text input.
bool user_t::press(std::uint8_t key, bool shift) {
    if (dialog_.on_key && dialog_.on_key(key)) {
        return true;
    }
    const control_t* const focused = dialog_.find_anywhere(dialog_.focused());
    const bool enter = key == VK_RETURN || key == VK_NUMPADENTER;
    if (key == VK_TAB) {
        move_focus(shift ? -1 : 1);
    } else if (key == VK_ESCAPE) {
        cancel();
    } else if (enter && !(focused && focused->kind == kind_t::edit && focused->multiline)) {
        accept();
    } else {
        return focused && (key == VK_SPACE ? click(focused->id) : step_by_key(*focused, key));
    }
    return true;
}

bool user_t::step_by_key(const control_t& control, std::uint8_t key) {
    switch (control.kind) {
    case kind_t::edit:
    case kind_t::text_view: return false;
    case kind_t::slider: {
        const auto value = stepped(key, control.value, control.minimum, control.maximum);
        return value && slide(control.id, *value);
    }
    case kind_t::combo_box:
    case kind_t::list_box:
    case kind_t::tabs: {
        const auto index = stepped(key, control.selection, 0, static_cast<int>(control.items.size()) - 1);
        return index && select(control.id, *index);
    }
    default:
        // The arrow codes are consecutive, in the order left, up, right, down.
        if (key < VK_LEFT || key > VK_DOWN) {
            return false;
        }
        move_focus(key == VK_LEFT || key == VK_UP ? -1 : 1);
        return true;
    }
}

bool user_t::wait_until(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    window::dispatch_pending();
    while (!condition() && !dialog_.ended() && !window::quit_posted() && std::chrono::steady_clock::now() < deadline) {
        // The limited wait lets the condition be tested again even when no message arrives.
        window::wait_for_message(100ms);
        window::dispatch_pending();
    }
    // Asked once more, so a condition that came true in the last round counts even if the dialog
    // ended or time ran out.
    return condition();
}

responder_scope_t::responder_scope_t(responder_t responder)
    : responder_(std::move(responder)), outer_(std::exchange(innermost_responder, this)) {}

// Scopes must end in the reverse order of their creation, or this would restore the wrong one.
responder_scope_t::~responder_scope_t() {
    innermost_responder = outer_;
}

bool responder_scope_t::is_set() {
    return innermost_responder != nullptr;
}

// Call only while is_set() holds. The scope stays innermost while its responder runs, so a nested
// answer goes to the same responder unless a further scope is opened.
void responder_scope_t::answer(dialog_t& dialog) {
    user_t user(dialog);
    innermost_responder->responder_(user);
}

} // namespace dialog
