#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/inputter.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class D3DFont;
namespace gfx {
class line_t;
}
namespace menu2 {
class bokeh_t;
}
namespace settings {
struct screen_t;
}
namespace velmora::core {
class core_t;
}

/// The operation guide: a table of the battle's controls, with each action's label, a description, and its keys on
/// the keyboard and the pad. The battle shows it as its manual until a click; scripts show and hide it with a fade.
namespace velmora::Interface {

/// A node that waits for a confirm or a cancel press, or for its time to run out, and then leaves the scene.
class click_wait_t : public suicider::node_t,
                     public suicider::has_on_suicide,
                     public inputter::node_t,
                     public advancer::node_t,
                     public pre_shared::enable_pre_shared_from_this<click_wait_t> {
public:
    static constexpr std::int32_t input_priority = static_cast<std::int32_t>(0x80000003);
    static constexpr double no_time_out = std::numeric_limits<double>::max();

    /// `on_confirm` runs when the wait ends by confirm, cancel or time-out; while `keep_waiting` answers false, the
    /// wait ends silently.
    click_wait_t(core::core_t& core, std::function<void()> on_confirm,
                 std::function<bool(const inputter::state_t&)> keep_waiting, double time_out);

    void input(inputter::state_t& state) override;
    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

protected:
    /// Enter, the keypad's Enter, the left button, or pad button 1 or 4 while no trigger is held.
    [[nodiscard]] virtual bool confirm_pressed() const;
    /// Backspace, Escape, Space, the right button, or pad button 2 or 3 while no trigger is held.
    [[nodiscard]] virtual bool cancel_pressed() const;

private:
    void end_with(const char16_t* sound);

    core::core_t* core_;
    std::function<void()> on_confirm_;
    std::function<bool(const inputter::state_t&)> keep_waiting_;
    double time_out_;
};

/// Where the guide's table lies, in back-buffer pixels.
struct guide_layout_t {
    float label_width;
    float column_width;
    float row_height;
    float left, top, right, bottom;
    /// What the blurred backdrop covers: the table's whole pixels.
    math::rect_t backdrop;
};

/// The table of 1 + 14 rows on the current screen; `vertical` places it from the top (0) to the bottom (1), 0.55 when
/// it is NaN.
[[nodiscard]] guide_layout_t layout_guide(const settings::screen_t& screen, float vertical);

/// How a text of that size is drawn in a cell: shrunk to 97% of the cell's width when longer, and in height by the
/// root of that, centred.
struct cell_fit_t {
    math::vec2_t position;
    math::vec2_t scale;
};
[[nodiscard]] cell_fit_t fit_guide_cell(const math::rectf_t& cell, math::vec2_t text_size);

/// One guide table, drawn straight to the back buffer, fading in and out.
class manual_draw_t {
public:
    manual_draw_t(float vertical, double fade_seconds);
    manual_draw_t(const manual_draw_t&) = delete;
    manual_draw_t& operator=(const manual_draw_t&) = delete;
    virtual ~manual_draw_t();

    void draw();
    /// Fades out from now.
    void hide(double fade_seconds);
    /// One frame of a guide in the global list: false while it is to stay. `now` is the monotonic clock.
    bool step(double now, bool skip_held);

    [[nodiscard]] const guide_layout_t& layout() const { return layout_; }
    [[nodiscard]] double progress() const { return progress_; }
    [[nodiscard]] bool showing() const { return showing_; }
    [[nodiscard]] bool animating() const { return animating_; }
    [[nodiscard]] gfx::color_t line_color() const { return line_color_; }
    /// The unscaled size of a cell's text as the guide lays it out; nothing without its font.
    [[nodiscard]] math::vec2_t cell_size(std::int32_t id, std::int32_t kind);

private:
    struct cell_text_t {
        std::u16string text;
        math::vec2_t size;
    };

    [[nodiscard]] static std::uint32_t cell_flags(std::int32_t kind, const D3DFont& font);
    void draw_table();
    void set_opacity();
    void add_quad(const math::rectf_t& rect, gfx::color_t color);
    void draw_row(std::int32_t id, float y, D3DFont* font);
    const cell_text_t& cell_text(std::int32_t id, std::int32_t kind, D3DFont& font);

    guide_layout_t layout_;
    std::shared_ptr<gfx::line_t> border_line_;
    std::shared_ptr<gfx::line_t> grid_line_;
    std::shared_ptr<D3DFont> header_font_;
    std::shared_ptr<D3DFont> row_font_;
    std::vector<gfx::screen_vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<gfx::color_t> base_colors_;
    std::vector<math::vec2_t> border_points_;
    std::vector<math::vec2_t> column_points_;
    std::vector<math::vec2_t> row_points_;
    std::map<std::tuple<std::int32_t, std::int32_t, std::uint32_t>, cell_text_t> text_cache_;
    std::shared_ptr<menu2::bokeh_t> backdrop_;
    bool showing_ = true;
    bool animating_ = false;
    double rate_ = std::numeric_limits<double>::max();
    double progress_ = 1;
    double last_time_ = std::numeric_limits<double>::quiet_NaN();
    gfx::color_t line_color_ = 0xFFFFFFFF;
};

/// The battle's manual: the guide, shown at once, until a click. F2 closes it too.
class manual_t final : public click_wait_t {
public:
    class drawer_t;

    manual_t(core::core_t& core, std::function<void()> on_confirm);
    ~manual_t() override;

private:
    [[nodiscard]] bool confirm_pressed() const override;

    std::shared_ptr<drawer_t> drawer_;
};

std::shared_ptr<manual_t> make_manual(core::core_t& core, std::function<void()> on_confirm);

/// Fades every shown guide out, and with `show` fades a new one in.
void set_operation_guide(bool show, float vertical, double fade_seconds);
/// One frame of every guide of the global list, in order, dropping those that have faded out. The frame calls it where
/// it draws its overlays.
void draw_operation_guides();
/// Drops every guide at once, for the end of the run.
void clear_operation_guides();
/// The global list, oldest first.
[[nodiscard]] const std::deque<std::shared_ptr<manual_draw_t>>& operation_guides();

} // namespace velmora::Interface
