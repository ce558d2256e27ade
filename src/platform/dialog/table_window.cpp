/*
 * Shows a table of texts in a window of its own, painted with ImGui from a timer. Events just
 * update the stored pointer, wheel and button state and mark some frames as due; the next tick
 * hands that state to ImGui, builds the frame and presents it. An idle window is therefore not
 * painted at all. The view refers to the table held by table_window_t, so set_cell changes what is
 * shown by storing the text and asking for new frames.
 */
#include "platform/dialog/table_window.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/canvas.h"
#include "platform/dialog/theme.h"
#include "platform/math/convert.h"
#include "platform/os/code_page.h"
#include "platform/window/events.h"
#include "platform/window/scoped_timer.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace dialog {
namespace {

constexpr std::chrono::milliseconds paint_period{30};
/// A scroll position takes ImGui this many frames to settle.
constexpr int settling_frames = 3;
// ImGui takes this position to mean that there is no mouse, so nothing is hovered before the first
// movement.
const ImVec2 nowhere{-FLT_MAX, -FLT_MAX};

float pixels(int units) {
    return static_cast<float>(units) * theme::pixels_per_unit * ui_scale();
}

} // namespace

// The order of the members matters: the listener needs the canvas's window when it is constructed,
// and on destruction the timer and the listener go before the canvas they use.
class table_window_t::view_t final : window::overlay_t {
public:
    view_t(std::u16string_view title, const table_t& table, std::shared_ptr<window::gl_surface_t> surface)
        : table_(table), canvas_(std::move(surface)),
          listener_(native(), [this](const SDL_Event& event) { note(event); }) {
        canvas_.surface().set_overlay(this);
        // Presenting does not wait for the display, which would hold up the thread that runs the
        // timer.
        canvas_.surface().set_swap_interval(0);
        SDL_SetWindowTitle(native(), os::to_utf8(title).c_str());
        SDL_SetWindowResizable(native(), SDL_TRUE);
        SDL_ShowWindow(native());
        timer_.start(paint_period, [this] { paint_if_due(); });
    }

    void invalidate() { frames_due_ = settling_frames; }
    [[nodiscard]] bool closed() const { return closed_; }
    [[nodiscard]] bool has_focus() const { return !closed_ && SDL_GetKeyboardFocus() == native(); }

private:
    int reserved_height() const override { return 0; }
    void draw() override { canvas_.render(); }

    SDL_Window* native() const { return canvas_.surface().native(); }

    void note(const SDL_Event& event) {
        // Any event asks for new frames, even one that changes no state below, since the window
        // may need painting again.
        invalidate();
        switch (event.type) {
        case SDL_MOUSEMOTION:
            pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        // Added up, because several turns of the wheel may arrive between two paints.
        case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(event.wheel.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                button_down_ = event.type == SDL_MOUSEBUTTONDOWN;
            }
            break;
        case SDL_WINDOWEVENT: closed_ = closed_ || event.window.event == SDL_WINDOWEVENT_CLOSE; break;
        default: break;
        }
    }

    void paint_if_due() {
        // Closing takes effect here, at the next tick, and not inside the event. The view itself
        // lives on, and closed() goes on reporting it.
        if (closed_) {
            SDL_HideWindow(native());
            timer_.stop();
        } else if (frames_due_ > 0) {
            --frames_due_;
            paint();
        }
    }

    void paint() {
        // Held until the frame has been presented, because make_current changes the thread's
        // current context.
        const window::context_keeper_t keeper;
        canvas_.surface().make_current();
        // If drawing leaves the typefaces outdated, the frame is built again before anything is
        // presented. The wheel is reset as it is read, so a repeated frame does not scroll twice.
        do {
            canvas_.select();
            ImGuiIO& io = ImGui::GetIO();
            io.DeltaTime = std::chrono::duration<float>(paint_period).count();
            io.MousePos = pointer_;
            io.MouseDown[ImGuiMouseButton_Left] = button_down_;
            io.MouseWheel = std::exchange(wheel_, 0);
            canvas_.frame([this] { draw_window(); });
        } while (canvas_.typefaces().outdated());
        canvas_.surface().present();
    }

    void draw_window() {
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("table", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::PushStyleColor(ImGuiCol_TableHeaderBg, theme::hover);
        ImGui::PushStyleColor(ImGuiCol_TableRowBg, theme::field);
        ImGui::PushStyleColor(ImGuiCol_TableRowBgAlt, theme::background);
        ImGui::PushStyleColor(ImGuiCol_TableBorderLight, theme::line);
        ImGui::PushStyleColor(ImGuiCol_TableBorderStrong, theme::border);
        constexpr ImGuiTableFlags flags =
            ImGuiTableFlags_ScrollY | ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_PadOuterX;
        // EndTable may be called only when BeginTable has returned true, whereas End must follow
        // Begin in any case.
        if (ImGui::BeginTable("rows", static_cast<int>(table_.columns.size()), flags)) {
            draw_headings();
            draw_rows();
            ImGui::EndTable();
        }
        ImGui::PopStyleColor(5);
        ImGui::End();
    }

    void draw_headings() {
        for (const table_t::column_t& column : table_.columns) {
            const bool last = &column == &table_.columns.back();
            // The last column takes up the width that is left. The labels are empty because the
            // headings are drawn as cells below, in the typeface that suits their text.
            ImGui::TableSetupColumn("", last ? ImGuiTableColumnFlags_WidthStretch : ImGuiTableColumnFlags_WidthFixed,
                                    pixels(column.width));
        }
        // Keeps the heading row in view while the rows scroll. ImGui wants this before the first
        // row.
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
        for (const table_t::column_t& column : table_.columns) {
            draw_cell(column.heading);
        }
    }

    void draw_rows() {
        // Submits just the rows in view, which relies on all rows having the same height.
        ImGuiListClipper visible;
        visible.Begin(static_cast<int>(table_.rows.size()));
        while (visible.Step()) {
            for (int row = visible.DisplayStart; row < visible.DisplayEnd; ++row) {
                ImGui::TableNextRow();
                // A row should have as many cells as there are columns: TableNextColumn would
                // carry an extra one over into a new row.
                for (const std::u16string& cell : table_.rows[static_cast<std::size_t>(row)]) {
                    draw_cell(cell);
                }
            }
        }
    }

    void draw_cell(std::u16string_view text) {
        ImGui::TableNextColumn();
        ImGui::PushFont(canvas_.typefaces().face(text).font);
        // Unformatted, so that a percent sign in a cell is shown as it is.
        ImGui::TextUnformatted(os::to_utf8(text).c_str());
        ImGui::PopFont();
    }

    const table_t& table_;
    canvas_t canvas_;
    window::event_listener_t listener_;
    window::scoped_timer_t timer_;

    ImVec2 pointer_ = nowhere;
    float wheel_ = 0;
    bool button_down_ = false;
    bool closed_ = false;
    int frames_due_ = settling_frames;
};

table_window_t::table_window_t(std::u16string_view title, math::extent_t size, table_t table)
    : table_(std::move(table)) {
    // Without a desktop or columns there is no view. The table can still be changed, and counts as
    // neither closed nor focused.
    if (!window::has_desktop() || table_.columns.empty()) {
        return;
    }
    const window::context_keeper_t keeper;
    if (auto surface =
            window::gl_surface_t::create({math::to_int(pixels(size.width)), math::to_int(pixels(size.height))})) {
        // The view gets the member table_, since it keeps a reference and the parameter has been
        // moved from.
        view_ = std::make_unique<view_t>(title, table_, std::move(surface));
    }
}

// Defined here because destroying view_ needs the complete view_t.
table_window_t::~table_window_t() = default;

void table_window_t::set_cell(std::size_t row, std::size_t column, std::u16string text) {
    // Throws std::out_of_range for a row or column that does not exist. Storing an equal text
    // causes no painting.
    std::u16string& cell = table_.rows.at(row).at(column);
    if (view_ && cell != text) {
        view_->invalidate();
    }
    cell = std::move(text);
}

bool table_window_t::closed() const {
    return view_ && view_->closed();
}

bool table_window_t::has_focus() const {
    return view_ && view_->has_focus();
}

} // namespace dialog
