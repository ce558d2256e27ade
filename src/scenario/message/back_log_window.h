#pragma once

#include "device/sprite/sprite.h"
#include "scenario/message/back_log.h"
#include "scenario/message/back_log_scroll_bar.h"
#include "scenario/message/back_log_view.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CMenu;

namespace scenario {

/// The back-log on the screen, from its opening until it has faded out. CBackLog owns it.
class CBackLogWindow {
public:
    /// Sets the message window and the frame menus aside.
    CBackLogWindow(const std::deque<CBackLogEntry>& log, bool to_oldest);
    CBackLogWindow(const CBackLogWindow&) = delete;
    CBackLogWindow& operator=(const CBackLogWindow&) = delete;

    /// Brings them back, and starts to fade.
    void close();
    [[nodiscard]] bool is_open() const { return open_; }
    [[nodiscard]] bool is_gone() const { return !open_ && fade_left_ <= 0; }
    void advance_fade(double seconds);

    [[nodiscard]] back_log_view_t& view() { return view_; }
    [[nodiscard]] const back_log_view_t& view() const { return view_; }
    [[nodiscard]] back_log_scroll_bar_t& scroll_bar() { return scroll_bar_; }
    /// Null for an empty row.
    [[nodiscard]] const CBackLogEntry* entry_in(std::int32_t row) const;

    /// The frame's step: the pointer selects rows, and a click or a confirm key replays the voice, unless the input is
    /// handled already. Sets `handled` when it does.
    void serve_rows(std::optional<math::point_t> pointer, bool& handled);

    void draw();

private:
    [[nodiscard]] double opacity() const;
    [[nodiscard]] std::optional<std::int32_t> row_at(math::point_t point) const;

    void refresh_snapshot();
    /// `corner` is where the logical screen's lies on the target.
    void draw_rows(math::point_t corner, std::uint8_t alpha) const;
    void draw_highlight() const;
    void draw_voice_marks() const;

    const std::deque<CBackLogEntry>& log_;
    back_log_view_t view_;
    back_log_scroll_bar_t scroll_bar_{view_};

    bool open_ = true;
    double fade_seconds_;
    double fade_left_ = fade_seconds_;
    std::optional<math::point_t> last_pointer_;

    bool slot_was_shown_;
    std::vector<std::weak_ptr<CMenu>> suspended_menus_;

    /// The darkened scene with the rows on it. Null when it cannot be made.
    texture_ptr snapshot_;
    /// The top entry of the view that it shows.
    std::optional<std::int32_t> snapshot_top_;
    std::unique_ptr<ISprite> voice_icon_;
};

} // namespace scenario
