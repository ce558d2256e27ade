/*
 * Shows a dialog in an SDL window of its own and feeds it events. SDL events are queued as they
 * arrive; update applies them one by one, runs ImGui frames after each and carries out the view's
 * actions, while painting is held to 60 times a second. Open dialogs form a stack through
 * beneath_, with topmost at its head. Only that one takes input, but it paints those below as
 * well. Each canvas has its own ImGui context, so it must be selected before ImGui is called,
 * again after any handler has run.
 */
#include "platform/dialog/dialog_window.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/dialog_view.h"
#include "platform/dialog/theme.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/window/displays.h"
#include "platform/window/events.h"
#include "platform/window/input.h"
#include "platform/window/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/sdl_image.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace dialog {
namespace {

/// A popup, a new focus or a scroll position takes ImGui this many frames to settle.
constexpr int settling_frames = 3;
constexpr double shortest_frame = 1.0 / 60;
// ImGui takes this position to mean that there is no mouse.
const ImVec2 nowhere{-FLT_MAX, -FLT_MAX};

math::extent_t pixel_size(const dialog_t& dialog) {
    const float unit = theme::pixels_per_unit * ui_scale();
    return {math::to_int(std::round(static_cast<float>(dialog.size.width) * unit)),
            math::to_int(std::round(static_cast<float>(dialog.size.height) * unit))};
}

math::rect_t rect_of(SDL_Window* window) {
    math::point_t origin;
    math::extent_t size;
    SDL_GetWindowPosition(window, &origin.x, &origin.y);
    SDL_GetWindowSize(window, &size.width, &size.height);
    return math::rect_t::at(origin, size);
}

/// Centred on the pointer, on the owner or on the primary monitor, and kept on the monitor.
math::point_t origin_for(const dialog_t& dialog, math::extent_t size, SDL_Window* owner) {
    math::rect_t around = owner ? rect_of(owner) : window::monitor_rect(0);
    if (dialog.at_pointer) {
        math::point_t pointer;
        SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
        // A rectangle of one pixel lets the same sum centre on the pointer: at 500, a dialog 400
        // wide begins at 301.
        around = math::rect_t::at(pointer, {1, 1});
    }
    const math::rect_t monitor = window::monitor_rect(window::nearest_monitor(around));
    // The outer maximum wins, so a dialog larger than the monitor keeps its top left corner in
    // view.
    return {
        std::max(monitor.left, std::min(around.left + (around.width() - size.width) / 2, monitor.right - size.width)),
        std::max(monitor.top,
                 std::min(around.top + (around.height() - size.height) / 2, monitor.bottom - size.height))};
}

class sdl_dialog_window_t final : public dialog_window_t, window::overlay_t {
public:
    sdl_dialog_window_t(dialog_t& dialog, std::shared_ptr<window::gl_surface_t> surface)
        : dialog_(dialog), beneath_(std::exchange(topmost, this)), modal_([this] { SDL_RaiseWindow(native()); }),
          canvas_(std::move(surface)), view_(dialog, canvas_),
          listener_(native(), [this](const SDL_Event& event) { note(event); }) {
        // Must come before drop_input, which selects the context of the canvas beneath; the back
        // end attaches itself to the selected one.
        ImGui_ImplSDL2_InitForOpenGL(native(), nullptr);
        canvas_.surface().set_overlay(this);
        if (beneath_) {
            beneath_->drop_input();
        }
        SDL_StartTextInput();
        place_and_show();
    }

    ~sdl_dialog_window_t() override {
        topmost = beneath_;
        // Not every desktop hands the focus back by itself.
        if (SDL_Window* const owner = find_owner(); owner && SDL_GetKeyboardFocus() == native()) {
            // Only if this window has the focus, so that it is not drawn away from another
            // program.
            SDL_SetWindowInputFocus(owner);
        }
        // SDL has one text input state for all windows, so it stays on while a dialog beneath or
        // an open input method needs it.
        if (!beneath_ && !window::ime_is_open()) {
            SDL_StopTextInput();
        }
        // The back end shuts down in the selected context, which must be this one and must still
        // exist; canvas_ is destroyed after this body.
        canvas_.select();
        ImGui_ImplSDL2_Shutdown();
    }

    void wait() override {
        if (!events_.empty()) {
            return;
        }
        std::optional<double> due = view_.tooltip_due();
        if (unpainted_) {
            // Wakes up for a paint that update put off, or for the tooltip if that is due sooner.
            due = std::min(due.value_or(INFINITY), painted_at_ + shortest_frame);
        }
        const auto until = [](double time) {
            // Rounded up, so as not to wake just before the time and go round again. After a paint
            // at 10.000 the next is due at 10.0167; at 10.005 that gives 12 ms.
            return std::chrono::milliseconds{math::to_int(std::ceil(std::max(time - os::clock_seconds(), 0.0) * 1000))};
        };
        window::wait_for_message(due ? std::optional(until(*due)) : std::nullopt);
    }

    void update() override {
        // One frame for each event, or ImGui would miss a click or a key that begins and ends between two frames.
        while (!events_.empty() && !dialog_.ended()) {
            // Copied and removed before it is applied, because a handler may open another dialog,
            // and that clears this queue through drop_input.
            const SDL_Event event = events_.front();
            events_.pop_front();
            apply(event);
            step();
        }
        // Too soon after the last paint, the change is only remembered, and wait limits its sleep
        // accordingly.
        unpainted_ = os::clock_seconds() < painted_at_ + shortest_frame;
        if (!unpainted_ && !dialog_.ended()) {
            // The dialogs beneath are held up in a handler that called run, so their own loops
            // cannot paint them.
            for (sdl_dialog_window_t* each = this; each; each = each->beneath_) {
                each->paint();
            }
        }
    }

    window::gl_surface_t& surface() override { return canvas_.surface(); }

private:
    int reserved_height() const override { return 0; }
    void draw() override { canvas_.render(); }

    SDL_Window* native() const { return canvas_.surface().native(); }

    SDL_Window* find_owner() const {
        if (beneath_) {
            return beneath_->native();
        }
        const auto main = window::main_surface();
        // A hidden or minimised main window is no owner; the dialog is then centred on the primary
        // monitor.
        return main && window::is_visible() && !window::is_minimised() ? main->native() : nullptr;
    }

    void place_and_show() {
        SDL_Window* const owner = find_owner();
        const math::point_t origin = origin_for(dialog_, surface().size(), owner);
        SDL_SetWindowPosition(native(), origin.x, origin.y);
        if (const auto& icon = appearance().window_icon) {
            SDL_SetWindowIcon(native(), window::to_sdl_image({icon->size, icon->pixels}).get());
        }
        if (owner) {
            SDL_SetWindowModalFor(native(), owner);
        }
        {
            const window::context_keeper_t keeper;
            // Presenting must not wait for the display, as one update may paint several windows in
            // turn. shortest_frame sets the pace instead.
            surface().set_swap_interval(0);
        }
        show_title();
        SDL_ShowWindow(native());
        SDL_RaiseWindow(native());
        paint();
    }

    void show_title() {
        // The title may change while the dialog is shown, so each paint compares it, but SDL hears
        // only of a change.
        if (std::exchange(title_, dialog_.title) != dialog_.title) {
            SDL_SetWindowTitle(native(), os::to_utf8(title_).c_str());
        }
    }

    void note(const SDL_Event& event) {
        if (topmost != this) {
            // A click or key press in a dialog beneath brings the front one up and is otherwise
            // dropped.
            if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN) {
                SDL_RaiseWindow(topmost->native());
            }
            return;
        }
        // Each event costs several frames, so of successive movements only the last is kept. One
        // before a button event stays, which preserves the order.
        if (event.type == SDL_MOUSEMOTION && !events_.empty() && events_.back().type == SDL_MOUSEMOTION) {
            events_.pop_back();
        }
        events_.push_back(event);
    }

    /// The releases of what is held will go to the dialog in front.
    void drop_input() {
        events_.clear();
        pointer_ = nowhere;
        button_down_ = false;
        canvas_.select();
        ImGui::GetIO().ClearInputKeys();
    }

    void apply(const SDL_Event& event) {
        canvas_.select();
        switch (event.type) {
        case SDL_WINDOWEVENT: return apply_window_event(event.window);
        case SDL_MOUSEMOTION:
            // Only noted here; run_frame hands the pointer and the button to ImGui.
            pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
                button_down_ = event.type == SDL_MOUSEBUTTONDOWN;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return apply_key(event);
        // While the input method has unfinished text, apply_key drops key presses, so that its
        // Enter does not answer the dialog.
        case SDL_TEXTEDITING: composing_ = event.edit.text[0] != 0; return;
        case SDL_TEXTINPUT: composing_ = false; [[fallthrough]];
        default: ImGui_ImplSDL2_ProcessEvent(&event);
        }
    }

    void apply_window_event(const SDL_WindowEvent& event) {
        if (event.event == SDL_WINDOWEVENT_CLOSE) {
            user_t(dialog_).cancel();
        } else if (event.event == SDL_WINDOWEVENT_LEAVE && !button_down_) {
            // With the button held the pointer is kept, so a slider can be dragged beyond the
            // window's edge.
            pointer_ = nowhere;
        } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focus_time_ = event.timestamp;
        }
    }

    void apply_key(const SDL_Event& event) {
        const std::uint16_t modifiers = event.key.keysym.mod;
        const std::uint8_t key = window::key_of_sdl_scancode(event.key.keysym.scancode);
        if (event.type == SDL_KEYDOWN) {
            // An Enter, Esc or F1 that is still held from the window before must not answer this one too.
            const bool held_over = event.key.repeat || (focus_time_ && event.key.timestamp - *focus_time_ <= 1);
            // Besides repeats, a press within 1 ms of gaining the focus counts as held over: with
            // the focus at 5000, Enter at 5001 is dropped and at 5002 it answers. Other keys are
            // let through, as they give no answer.
            const bool answers =
                key == VK_RETURN || key == VK_NUMPADENTER || key == VK_ESCAPE || key == VK_SPACE || key == VK_F1;
            // The order matters: the view comes before the dialog, so Esc closes an open list
            // first. What nobody takes goes on to ImGui, for example to move the text cursor.
            if (composing_ || (held_over && answers) || view_.take_key(key, modifiers & KMOD_ALT) ||
                user_t(dialog_).press(key, modifiers & KMOD_SHIFT)) {
                return;
            }
        }
        // A handler called by press may have opened another dialog and left its context selected.
        canvas_.select();
        ImGui_ImplSDL2_ProcessEvent(&event);
        // Taken from the event, because Shift may have been let go by the time the queue gets to
        // it.
        ImGui::GetIO().KeyShift = modifiers & KMOD_SHIFT;
        ImGui::GetIO().KeyCtrl = modifiers & KMOD_CTRL;
        ImGui::GetIO().KeyAlt = modifiers & KMOD_ALT;
    }

    void run_frame() {
        const window::context_keeper_t keeper;
        surface().make_current();
        canvas_.select();
        ImGuiIO& io = ImGui::GetIO();
        // A dialog beneath is painted too, but must not set the mouse cursor for the one in front.
        io.ConfigFlags = topmost == this ? ImGuiConfigFlags_None : ImGuiConfigFlags_NoMouseCursorChange;
        ImGui_ImplSDL2_NewFrame();
        // The back end reads the mouse as it is now; the frame is for the moment of its event.
        io.MousePos = pointer_;
        std::ranges::fill(io.MouseDown, false);
        io.MouseDown[ImGuiMouseButton_Left] = button_down_;
        // ImGui demands that time passes between frames, and several may run within one tick of
        // the clock.
        io.DeltaTime = std::max(io.DeltaTime, 1e-6f);
        canvas_.frame([this] { view_.draw(); });
    }

    void step() {
        for (int frame = 0; frame < settling_frames && !dialog_.ended(); ++frame) {
            run_frame();
            user_t user(dialog_);
            // The actions run outside the ImGui frame, so one may run a whole dialog here. The
            // next round draws what they changed.
            for (const dialog_view_t::action_t& action : view_.take_actions()) {
                action(user);
            }
        }
    }

    void paint() {
        // A glyph asked for the first time is missing from that frame, so frames are repeated
        // until the typefaces are up to date, and only then is one presented.
        do {
            run_frame();
        } while (canvas_.typefaces().outdated());
        show_title();
        // Dialogs beneath are painted as well and would otherwise move the input method's
        // candidates to their own edit.
        if (const std::optional<box_t> edit = view_.focused_edit(); edit && topmost == this) {
            SDL_Rect rect{math::to_int(edit->min.x), math::to_int(edit->min.y), math::to_int(edit->width()),
                          math::to_int(edit->height())};
            SDL_SetTextInputRect(&rect);
        }
        const window::context_keeper_t keeper;
        surface().present();
        painted_at_ = os::clock_seconds();
    }

    static inline sdl_dialog_window_t* topmost = nullptr;

    dialog_t& dialog_;
    sdl_dialog_window_t* beneath_;
    /// Ends after the window has gone, and then hands the focus back.
    window::modal_scope_t modal_;
    canvas_t canvas_;
    // Holds a reference to canvas_ and so must be declared after it.
    dialog_view_t view_;
    window::event_listener_t listener_;

    std::deque<SDL_Event> events_;
    ImVec2 pointer_ = nowhere;
    bool button_down_ = false;
    bool composing_ = false;
    // In SDL's milliseconds; empty until the window first gains the focus.
    std::optional<std::uint32_t> focus_time_;
    std::u16string title_;
    double painted_at_ = 0;
    bool unpainted_ = true;
};

} // namespace

std::unique_ptr<dialog_window_t> dialog_window_t::open(dialog_t& dialog) {
    std::shared_ptr<window::gl_surface_t> surface;
    {
        const window::context_keeper_t keeper;
        surface = window::gl_surface_t::create(pixel_size(dialog));
    }
    // Null when no surface could be made; the dialog then prints its texts instead.
    return surface ? std::make_unique<sdl_dialog_window_t>(dialog, std::move(surface)) : nullptr;
}

} // namespace dialog
