/*
 * Runs the title as a process: events move a cursor over the items of title_state().object, and a
 * chosen item sets "Result" and then calls a script label or ends the title. The widget input_t
 * only records the choice; the next update takes it, drops the widget and runs the item. update
 * keeps a widget only while the title is the top process and no menu is in the way. ActiveMouse
 * asks for the input back by setting input_lock, which update clears as it makes a new widget.
 */
#include "frontend/title/title_process.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "frontend/title/title.h"
#include "platform/math/convert.h"
#include "process/cursor/auto_move.h"
#include "process/system_menus.h"
#include "scenario/flow/script_calls.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "script/variables.h"
#include "ui/frame_menu/menu.h"
#include "ui/menu2/root/widgets.h"

#include <utility>

using namespace frontend;

namespace {

using menu2::CWidgets;
using menu2::event_t;
using menu2::Input_ID;

constexpr std::string_view title_process_name = "Title";

// Needs title_state().object, which update has checked. "Result" is set before the call, so the
// label can read it. An empty label asks the title to end, and one that does not exist is only
// logged, after which the title goes on.
void run_item(const title_item_t& item) {
    scenario::play_system_sound(item.has(title_item_t::cancel) ? scenario::cancel_sound : scenario::decide_sound);
    scenario::discard_input();
    set_named_int("Result", item.value);
    if (item.label.empty()) {
        title_state().object->exit_requested = true;
    } else if (HasScriptLabel(std::nullopt, item.label)) {
        scenario::call_script(std::nullopt, item.label);
    } else {
        DebugPrintUtf8("Title: error. There is no label \"%s\".", item.label);
    }
}

} // namespace

/// Works the title's cursor from the menus' events, and notes what was chosen for the process to act on.
class CTitleProcess::input_t final : public menu2::CWidget {
public:
    input_t() { CancelPlacement(); }

    // Empties the slot, so that a choice is run once.
    [[nodiscard]] std::optional<title_item_t> take_choice() { return std::exchange(choice_, std::nullopt); }

    void Draw(bool /*mask_pass*/) override {}

    std::uint32_t HandleEvent(const event_t& event, std::uint32_t state) override {
        title_state_t& title = title_state();
        // While locked, events go on unmarked and choose nothing here.
        if (!title.object || title.input_lock) {
            return state;
        }
        if (event.id == Input_ID::MouseMove) {
            // A move is neither stopped nor consumed, unlike the other events that get this far,
            // which are swallowed even when no case below uses them.
            return state | on_pointer(*title.object, event);
        }
        if (event.id == Input_ID::MouseLeft) {
            on_left_button(*title.object, event);
        } else if (event.has(event_t::press)) {
            on_press(*title.object, event);
        }
        return state | menu2::dispatch::stop | menu2::dispatch::consumed;
    }

private:
    std::uint32_t on_pointer(title_object_t& object, const event_t& event) {
        const title_item_t* button = object.button_at(event.pointer);
        // A pointer that only lies there leaves the cursor where the keys have put it.
        if (button && !event.has(event_t::resent) && !first_move_ && object.move_cursor_to(*button)) {
            scenario::play_system_sound(scenario::cursor_sound);
        }
        first_move_ = false;
        // Comes after the cursor has moved, since show_balloon wants the button to be the current
        // one.
        if (std::exchange(hovered_, button) != button) {
            show_balloon(object, button);
        }
        return button ? menu2::dispatch::wants_pointer : 0;
    }

    void show_balloon(const title_object_t& object, const title_item_t* button) const {
        const std::vector<std::u16string>& texts = title_state().balloons;
        CWidgets::Instance().ReleaseBalloon();
        // A negative index becomes a huge one in the cast, so it counts as having no text.
        const bool has_text = button && static_cast<std::size_t>(button->balloon) < texts.size();
        if (has_text && button == object.current() && has_balloon_picture_) {
            const math::rectf_t area = object.current_area();
            CWidgets::Instance().ShowBalloon(texts[static_cast<std::size_t>(button->balloon)],
                                             {area.center().x, area.top + area.height() / 4});
        }
    }

    void on_left_button(title_object_t& object, const event_t& event) {
        const title_item_t* button = object.button_at(event.pointer);
        if (!event.has(event_t::press)) {
            // A release chooses only on the button that took the press. If both are null, choose
            // ignores it. Items added in between clear pressed, so the click is then lost.
            choose(std::exchange(object.pressed, nullptr) == button ? button : nullptr);
        } else if (!event.has(event_t::repeat)) {
            object.pressed = button;
            if (button) {
                object.move_cursor_to(*button);
            }
        }
    }

    void on_press(title_object_t& object, const event_t& event) {
        // A held key goes on moving the cursor but does not choose again, because its repeats pass
        // null.
        const auto choose_once = [&](const title_item_t* item) { choose(event.has(event_t::repeat) ? nullptr : item); };
        using enum Input_ID;
        switch (event.id) {
        case Up: move(object, {0, -1}); break;
        case Down: move(object, {0, 1}); break;
        case Left: move(object, {-1, 0}); break;
        case Right: move(object, {1, 0}); break;
        case Decide: choose_once(object.current()); break;
        case Cancel:
        case MouseRight: choose_once(object.cancel_button()); break;
        case PageUp:
        case WheelUp: choose_once(object.button_with_id(title_item_t::previous_page_id)); break;
        case PageDown:
        case WheelDown: choose_once(object.button_with_id(title_item_t::next_page_id)); break;
        default: break;
        }
    }

    static void move(title_object_t& object, math::vec2_t direction) {
        if (object.move_cursor(direction)) {
            scenario::play_system_sound(scenario::cursor_sound);
            // Near the lower right corner, off the text, as in the other menus.
            const math::rectf_t area = object.current_area();
            // For an area of 200 by 80 whose lower right corner is (400, 300), this gives (375,
            // 280).
            jump_cursor_to(
                {math::to_int(area.right - area.width() / 8), math::to_int(area.bottom - area.height() / 4)});
        }
    }

    void choose(const title_item_t* item) {
        // The first choice stands until update takes it. It is a copy, so it outlives changes to
        // the list of items.
        if (item && !choice_) {
            choice_ = *item;
        }
    }

    const bool has_balloon_picture_ = ResolveFilePath(CreateFileName(FILE_KIND::image, u"balloon"));
    bool first_move_ = true;
    /// Only compared.
    const title_item_t* hovered_ = nullptr;
    std::optional<title_item_t> choice_;
};

CTitleProcess::CTitleProcess() : CProcess(std::string(title_process_name)) {}

CTitleProcess::~CTitleProcess() = default;

std::shared_ptr<CTitleProcess> CTitleProcess::Find() {
    // A process of another type under this name also gives null.
    return std::dynamic_pointer_cast<CTitleProcess>(FindProcess(title_process_name));
}

void CTitleProcess::Exec() {
    if (Find()) {
        return;
    }
    StartProcess<CTitleProcess>();
    if (auto& object = title_state().object) {
        // The flag stays true after an item has ended the title, and would release the new process
        // at its first update.
        object->exit_requested = false;
        set_named_int("Result", 0);
        CWidgets::Instance().ForcePointerEvent();
    }
}

void CTitleProcess::ActiveMouse() {
    CWidgets::Instance().ForcePointerEvent();
    // Silences the present widget until update replaces it and resets the input.
    title_state().input_lock = true;
    if (const auto process = Find()) {
        process->set_active(true);
        process->set_visible(true);
    }
}

bool CTitleProcess::update(double /*seconds*/) {
    title_state_t& title = title_state();
    if (const auto choice = input_ ? input_->take_choice() : std::nullopt; choice && title.object) {
        // Dropped before the label is called. The branches below make a new widget at once if the
        // title is still on top.
        input_.reset();
        run_item(*choice);
    }
    // Tested after run_item, so an item without a label ends the title within the same update.
    if (!title.object || title.object->exit_requested) {
        Release();
    } else if (TopProcess().get() != this || toplevel_menu_open() || !CMenu::IsAllPassive()) {
        input_.reset();
    } else if (std::exchange(title.input_lock, false) || !input_) {
        // The lock is read and cleared before input_ is looked at, so a set lock replaces even a
        // widget that is still there.
        input_ = std::make_shared<input_t>();
        CWidgets::Instance().ResetInput();
    }
    return true;
}

void CTitleProcess::draw() {
    if (const auto& object = title_state().object) {
        object->DrawTitle();
    }
}

void CTitleProcess::on_release() {
    input_.reset();
}
