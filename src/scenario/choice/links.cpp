/*
 * Keeps the list of clickable sprites and at most one open choice among them, and turns mouse,
 * wheel, keys and pad into a single answer. Links are added first; opening the choice then makes
 * input count, unless a replay supplies the recorded answer at once. Wheel and pad are translated
 * into key codes, so they share the keyboard's path. Choosing and cancelling both end in answer(),
 * which empties the list before it sets the script variable. The hovered link is a pointer into
 * that list, so the choice is dropped before the list changes.
 */
#include "scenario/choice/links.h"

#include "foundation/system/log.h"
#include "platform/math/convert.h"
#include "platform/os/unicode.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "process/system_menus.h"
#include "scenario/choice/link.h"
#include "scenario/entries/entry_list.h"
#include "scenario/message/back_log.h"
#include "scenario/message/indicator.h"
#include "scenario/message/key_repeat.h"
#include "scenario/message/slots.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/global_words.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "script/variables.h"
#include "settings/settings.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t cancelled = -1;
constexpr char16_t hint_mark = u'_';
constexpr double hint_seconds = 2;
constexpr double hint_fade_seconds = 1;

/// A choice among the links, from start_links() to its answer.
struct open_choice_t {
    PendingChoiceGuard hold;
    bool cancellable = false;
    /// A cancel key that was down at the start has to be let go first.
    bool cancel_keys_latched = false;
    std::u16string cancel_name;
    // Points into `links`; add_link() and clear_links() reset the choice before they touch the
    // vector.
    const link_t* hovered = nullptr;
    /// Where the keys have put the pointer. The mouse move that tells of it changes nothing.
    std::optional<math::point_t> warped_to;
    bool rehover_due = false;
};

/// Does not change while a choice is open.
std::vector<link_t> links;
std::optional<open_choice_t> choice;

std::int32_t wheel_remainder = 0;
key_repeater_t pad_repeat;

const link_t* find_link(std::u16string_view name) {
    const auto found =
        std::ranges::find_if(links, [name](const link_t& link) { return os::equal_ignoring_case(link.name, name); });
    return found != links.end() ? &*found : nullptr;
}

// Tests `choice` first, so callers may use it unchecked once this is true.
bool takes_input() {
    return choice && !msgwin_state().IsOpen() && !toplevel_menu_open();
}

math::point_t to_point(math::vec2_t position) {
    return {math::to_int(position.x), math::to_int(position.y)};
}

// Needs an open choice. Moving within a group changes only the pointer, so patterns do not start
// over; between groups, say 2 to 5, each link of 2 leaves and each link of 5 enters.
void hover(const link_t* link) {
    const link_t* const before = std::exchange(choice->hovered, link);
    if (before && link && before->group == link->group) {
        return;
    }
    for (const link_t& each : links) {
        if (before && each.group == before->group) {
            each.leave();
        } else if (link && each.group == link->group) {
            each.enter();
        }
    }
}

/// Hints show while the mouse moves, but for that of the hovered link, and fade once it rests.
void show_hints() {
    for (CSceneEntry& entry : scene_entries()) {
        if (!entry.name.starts_with(hint_mark)) {
            continue;
        }
        // A hint belongs to the link whose name follows the mark: `_door` goes with `door`, in
        // either case of letters.
        if (choice->hovered && os::equal_ignoring_case(entry.name.substr(1), choice->hovered->name)) {
            entry.picture->set_opacity(0);
        } else {
            entry.picture->set_opacity(0xff);
            SetEntryCommands(*entry.picture, {MakeTween(tween_type_t::wait, 0, hint_seconds),
                                              MakeTweenInt(tween_type_t::alpha, 0, hint_fade_seconds)});
        }
    }
}

void on_pointer_move(math::point_t pointer) {
    // The expected point is used up by the first move, whether or not it matches, so it can hide
    // one message at most.
    if (std::exchange(choice->warped_to, std::nullopt) == pointer) {
        return;
    }
    SetCursorShape(cursor_shape_pointer);
    if (takes_input() && !links.empty()) {
        hover(link_under(links, pointer));
        show_hints();
    }
}

void move_focus(math::vec2_t direction) {
    if (const link_t* const next = link_towards(links, choice->hovered, window::pointer_position(), direction)) {
        hover(next);
        // Noted before the cursor jumps, so that the mouse move this causes finds it and leaves
        // the hover as the keys set it.
        choice->warped_to = to_point(*next->position());
        jump_cursor_to(*choice->warped_to);
    }
}

void answer(std::int32_t code, std::u16string_view sound) {
    // Ends the choice as well, so neither `choice` nor a reference into `links` may be used after
    // this.
    clear_links();
    SetCursorShape(cursor_shape_none);
    set_named_int(code_variable, code);
    progress().record_choice({0, code});
    play_system_sound(sound);
}

void choose(const link_t& link) {
    // The group and the list are copied because answer() empties `links`, and `link` may refer
    // into it. The copies settle after clear_links() has detached the originals.
    const std::int32_t group = link.group;
    const std::vector<link_t> offered = links;
    answer(group, decide_sound);
    for (const link_t& each : offered) {
        each.settle(each.group == group);
    }
}

void cancel() {
    hover(nullptr);
    // A name that matches no link falls through to the answer -1, as an empty one does.
    if (const link_t* const link = choice->cancel_name.empty() ? nullptr : find_link(choice->cancel_name)) {
        choose(*link);
    } else {
        answer(cancelled, cancel_sound);
    }
}

void on_key(std::uintptr_t key, bool repeated) {
    if (!takes_input()) {
        return;
    }
    switch (key) {
    case VK_LEFT: return move_focus({-1, 0});
    case VK_UP: return move_focus({0, -1});
    case VK_RIGHT: return move_focus({1, 0});
    case VK_DOWN: return move_focus({0, 1});
    case VK_RETURN:
        if (!repeated && choice->hovered) {
            choose(*choice->hovered);
        }
        break;
    case VK_ESCAPE:
    case VK_SPACE:
        // A key held since before the choice began is ignored here until update_link_input() has
        // seen the cancel keys released.
        if (!repeated && choice->cancellable && !choice->cancel_keys_latched) {
            cancel();
        }
        break;
    default: break;
    }
}

// Adds up motion smaller than a notch of 120: 80 and 80 make 160, which is one step up and leaves
// 40. One call gives one step at most; -240 moves down once and leaves 0.
void on_wheel(std::int32_t motion) {
    wheel_remainder += motion;
    if (std::abs(wheel_remainder) >= WHEEL_DELTA) {
        on_key(wheel_remainder < 0 ? VK_DOWN : VK_UP, false);
        wheel_remainder %= WHEEL_DELTA;
    }
}

std::uint32_t pad_key() {
    if (pad_triggered(0) || pad_triggered(3)) {
        return VK_RETURN;
    }
    if (pad_triggered(1)) {
        return VK_SPACE;
    }
    // Vertical wins over horizontal, so a stick held up and left counts as up; 0 means no key.
    const math::point_t stick = stick_direction();
    return stick.y < 0 ? VK_UP : stick.y > 0 ? VK_DOWN : stick.x < 0 ? VK_LEFT : stick.x > 0 ? VK_RIGHT : 0;
}

void take_recorded_answer() {
    // Sets the variable without recording the choice again. If no answer is on record, the
    // variable keeps its value and the script goes on without links.
    if (const std::optional<choice_t> recorded = progress().replay_choice()) {
        set_named_int(code_variable, recorded->code);
    } else {
        DebugPrint("Script Loading Error. startlink");
    }
    clear_links();
}

/// To where the sprite is, or to where it is first going.
void move_pointer_to(std::u16string_view entry_name) {
    const CSceneEntry* const entry = FindSceneEntry(entry_name);
    if (const CSprite* const sprite = entry ? entry->sprite() : nullptr) {
        math::vec2_t target = sprite->pose().position;
        if (const auto move = std::ranges::find_if(sprite->program, &tween_t::moves); move != sprite->program.end()) {
            // A relative move counts from where it began: at x 100 now, begun at 80 with a value
            // of 50, it ends at 130, not 150. One not yet started counts from the present
            // position.
            target = move->type == tween_type_t::move_to ? move->value
                                                         : (move->started ? move->start : target) + move->value;
        }
        jump_cursor_to(to_point(target));
        menu2::CWidgets::Instance().ForgetPointer();
        rehover_links();
    }
}

} // namespace

void add_link(std::u16string_view entry_name, std::int32_t group, std::vector<std::string> patterns) {
    fast_forward().reach_choice();
    std::u16string name = entry_name_or_last(entry_name);
    if (FindSceneSprite(name)) {
        // Adding may reallocate `links` and so invalidate the hovered pointer; an open choice
        // therefore ends here, without an answer.
        choice.reset();
        // Cuts at the first empty pattern: {a, b, empty, d} keeps a and b.
        patterns.erase(std::ranges::find(patterns, std::string()), patterns.end());
        links.emplace_back(std::move(name), group, std::move(patterns)).show_normal();
    }
}

void start_links(std::u16string_view cancel_name, std::u16string_view focus_name, bool cancellable) {
    save_point_reached();
    fast_forward().reach_choice();
    if (fast_forward().replaying()) {
        take_recorded_answer();
        return;
    }
    hide_slots(false);
    SetNextPageMark(false);
    SetCursorShape(cursor_shape_pointer);
    choice.emplace();
    // The latch starts set, whatever the keys are doing; the next frame step that finds them all
    // up clears it.
    choice->cancellable = choice->cancel_keys_latched = cancellable;
    choice->cancel_name = cancel_name;
    if (settings::input().cursor_auto_move && !focus_name.empty()) {
        move_pointer_to(focus_name);
    }
}

void clear_links() {
    choice.reset();
    for (const link_t& link : std::exchange(links, {})) {
        link.detach();
    }
}

bool has_links() {
    return !links.empty();
}

bool has_link(std::u16string_view entry_name) {
    return find_link(entry_name) != nullptr;
}

bool links_active() {
    return choice.has_value();
}

bool link_hovered() {
    return choice && choice->hovered;
}

void release_hovered_link() {
    if (choice) {
        hover(nullptr);
    }
}

void rehover_links() {
    // Left to the frame's step: hovering changes the programs of entries, which the caller may be running.
    if (choice) {
        choice->rehover_due = true;
    }
}

bool on_link_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (message) {
    case WM_MOUSEWHEEL: on_wheel(window::wheel_of(wparam)); return true;
    case WM_MOUSEMOVE:
        if (choice) {
            on_pointer_move(window::point_of(lparam));
        }
        return true;
    case WM_LBUTTONDOWN:
        if (takes_input() && choice->hovered && !input_guard().blocked) {
            choose(*choice->hovered);
        }
        return true;
    case WM_RBUTTONDOWN:
        if (takes_input() && choice->cancellable) {
            cancel();
        }
        return true;
    case WM_KEYDOWN:
        on_key(wparam, window::key_info_t::of(lparam).was_down);
        // The codes of left, up, right and down follow each other, so the range is exactly the
        // four arrows.
        return wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == VK_SPACE ||
               (wparam >= VK_LEFT && wparam <= VK_DOWN);
    default: return false;
    }
}

void update_link_input(double seconds) {
    if (choice && !key_held(VK_ESCAPE) && !key_held(VK_SPACE) && !pad_held(1)) {
        choice->cancel_keys_latched = false;
    }
    if (choice && std::exchange(choice->rehover_due, false)) {
        on_pointer_move(window::pointer_position());
    }
    // Only the stick can repeat: a button is a key for the one frame of its press.
    if (const std::uint32_t key = KeyRepeat(pad_repeat, seconds, has_links() ? pad_key() : 0)) {
        on_key(key, false);
    }
}

} // namespace scenario
