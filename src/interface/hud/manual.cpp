/*
 * Lays out a table of key texts, draws it straight to the back buffer, and runs the wait that
 * closes it when it is shown as a page of its own. Each table is measured once in its constructor
 * and turned into vertices, line points and base colours; afterwards one progress value decides
 * its opacity. Tables reach the screen by two routes: a scene node calls draw() and stays at full
 * opacity, while the global list calls step() once a frame, which moves the fade and then draws.
 * The wait registers itself with three lists of the core, and each way it ends itself goes through
 * suicide(), so the caller's callback has a single place to run.
 */
#include "interface/hud/manual.h"

#include "core/scene/core.h"
#include "core/scene/skip_input.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "device/text/markup.h"
#include "foundation/system/elapsed.h"
#include "foundation/util/numeric.h"
#include "interface/hud/key_texts.h"
#include "platform/graphics/line.h"
#include "platform/math/convert.h"
#include "platform/window/key_codes.h"
#include "settings/screen.h"
#include "ui/menu2/look/bokeh.h"
#include "ui/menu2/text/shared_font.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

constexpr std::int32_t guide_draw_priority = 0x7FFF800F;
constexpr float default_vertical = 0.55F;
// A fade no longer than this is applied at once. The comparison also keeps zero and negative
// durations away from the division 1 / fade_seconds.
constexpr double immediate_fade = 1.0 / 60;
// Multiplies the elapsed time while skip is held, so a fade of one second takes 0.2 seconds.
constexpr double skip_speed = 5;
constexpr float shrink_margin = 0.97F;
constexpr float guide_far_z = 2000;
/// Icons take their room, fade with the text and follow it.
constexpr std::uint32_t guide_text_flags =
    text_flags::measure_icons | text_flags::grey_icons | text_flags::offset_icons;

// Alpha is the top byte: 0xB3 is 179 of 255, so at full progress the bands are about 70% opaque
// and the blurred backdrop shows through them.
constexpr gfx::color_t header_band = 0xB300000E;
constexpr gfx::color_t label_column = 0xB3113172;
constexpr gfx::color_t key_columns = 0xB3222121;

// These indices count from 0, so 0 and 3 are the buttons that the header calls 1 and 4.
constexpr std::size_t pad_decide_a = 0, pad_cancel_a = 1, pad_cancel_b = 2, pad_decide_b = 3;

bool no_trigger_held() {
    return input_info::trigger_state() == 0;
}

// Like the two helpers below, it answers false when there is no input object, so a wait simply
// sees no press.
bool key_pressed(std::uint8_t key) {
    const DIApplication* input = DIApplication::get();
    return input && input->keys().pressed(key);
}

bool mouse_pressed(std::size_t button) {
    const DIApplication* input = DIApplication::get();
    return input && input->mouse_buttons().pressed(button);
}

bool pad_pressed(std::size_t a, std::size_t b) {
    const DIApplication* input = DIApplication::get();
    return input && no_trigger_held() && (input->pad().buttons().pressed(a) || input->pad().buttons().pressed(b));
}

// Rounds to an odd number of pixels, at least 1. At scale 1 a width of 3 gives floor(1.875) * 2 +
// 1 = 3, and a width of 1 gives floor(0.625) * 2 + 1 = 1; at scale 2 the width of 3 becomes 7.
float guide_line_width(double scale, float width) {
    return static_cast<float>(std::floor(scale * width * 125 / 100 * 0.5) * 2 + 1);
}

// Answers null without a device; draw_table() skips a line that is null.
std::shared_ptr<gfx::line_t> make_guide_line(double scale, float width) {
    if (!D3D_HasDevice()) {
        return nullptr;
    }
    auto line = std::make_shared<gfx::line_t>(D3D_Device());
    line->set_width(guide_line_width(scale, width));
    line->set_antialias(true);
    return line;
}

std::shared_ptr<D3DFont> make_guide_font(double scale, bool bold) {
    return menu2::get_shared_font(
        {.size = math::to_int(scale * 16 * 125 / 100), .bold = bold, .extra_flags = guide_text_flags});
}

// Built on first use. Guides left in it keep their lines and fonts until they fade out or
// clear_operation_guides() empties it.
std::deque<std::shared_ptr<manual_draw_t>>& guide_list() {
    static std::deque<std::shared_ptr<manual_draw_t>> guides;
    return guides;
}

} // namespace

// The constructor already hands out shared pointers to the object, so a wait has to be made
// through pre_shared::make, as make_manual() does, and not with std::make_shared.
click_wait_t::click_wait_t(core::core_t& core, std::function<void()> on_confirm,
                           std::function<bool(const inputter::state_t&)> keep_waiting, double time_out)
    : inputter::node_t(input_priority), core_(&core), on_confirm_(std::move(on_confirm)),
      keep_waiting_(std::move(keep_waiting)), time_out_(time_out) {
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.inputters().insert(shared_from(static_cast<inputter::node_t*>(this)));
}

bool click_wait_t::confirm_pressed() const {
    return key_pressed(VK_RETURN) || key_pressed(VK_NUMPADENTER) || mouse_pressed(DIApplication::left_button) ||
           pad_pressed(pad_decide_a, pad_decide_b);
}

bool click_wait_t::cancel_pressed() const {
    return key_pressed(VK_BACK) || key_pressed(VK_ESCAPE) || key_pressed(VK_SPACE) ||
           mouse_pressed(DIApplication::right_button) || pad_pressed(pad_cancel_a, pad_cancel_b);
}

void click_wait_t::end_with(const char16_t* sound) {
    // The press that ends the wait must not reach the scene below, nor a quick second one.
    core_->suppress_input();
    sound::play(sound, 1);
    // The core gets a reference before suicide(), so that leaving the scene does not have to
    // destroy the node while one of its own methods is still running.
    core_->defer_release(shared_from_this());
    suicide();
}

void click_wait_t::input(inputter::state_t& state) {
    // Asked before the check for fresh input, so the condition can end the wait even when another
    // node has taken the input. Clearing on_confirm_ first is what makes this end silent, because
    // on_suicide() runs whatever is still stored there.
    if (keep_waiting_ && !keep_waiting_(state)) {
        on_confirm_ = nullptr;
        suicide();
        return;
    }
    if (!state.fresh_input || !state.input) {
        return;
    }
    // Confirm is tested first, so it wins when both are pressed in the same frame. The two differ
    // only in their sound: either way on_suicide() runs the same callback. Clearing fresh_input
    // marks the press as taken for nodes that look at the state later.
    if (confirm_pressed()) {
        state.fresh_input = false;
        end_with(u"se001");
    } else if (cancel_pressed()) {
        state.fresh_input = false;
        end_with(u"se002");
    }
}

void click_wait_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    // Frames that do not run are not counted. With no_time_out the subtraction changes nothing,
    // since a frame's seconds are lost in the rounding of the largest double, so that wait never
    // times out.
    time_out_ -= state.seconds;
    if (time_out_ <= 0) {
        suicide();
    }
}

void click_wait_t::on_suicide(bool with_core) {
    // When the core itself is going away the callback is skipped. Otherwise it is moved out of the
    // member before it is called, so it cannot run a second time if the callback leads back here.
    // The reference is handed over here as well because a time-out arrives without passing through
    // end_with().
    if (!with_core && on_confirm_) {
        core_->defer_release(shared_from_this());
        std::exchange(on_confirm_, nullptr)();
    }
}

guide_layout_t layout_guide(const settings::screen_t& screen, float vertical) {
    const double scale = screen.scale;
    const auto round = [](double value) { return round_half_even(static_cast<float>(value)); };
    guide_layout_t layout{};
    // The sizes are rounded before they are added up, so every grid line falls on a whole pixel.
    // At scale 1 the table is 3 * 312 + 200 = 1136 wide and 15 * 40 = 600 high; in a 1280 x 720
    // view at 0.55 its left is 72 and its top 66.
    layout.label_width = round(scale * 200);
    layout.column_width = round(scale * 312);
    layout.row_height = round(scale * 40);
    const float width = 3 * layout.column_width + layout.label_width;
    const float height = 15 * layout.row_height;
    const float v = std::isnan(vertical) ? default_vertical : vertical;
    const math::rect_t area = screen.view;
    layout.left = round((static_cast<float>(area.right - area.left) - width) * 0.5F + static_cast<float>(area.left));
    layout.top = round((static_cast<float>(area.bottom - area.top) - height) * v + static_cast<float>(area.top));
    layout.right = layout.left + width;
    layout.bottom = layout.top + height;
    layout.backdrop = {math::to_int(std::ceil(layout.left)), math::to_int(std::ceil(layout.top)),
                       math::to_int(std::floor(layout.right)), math::to_int(std::floor(layout.bottom))};
    return layout;
}

cell_fit_t fit_guide_cell(const math::rectf_t& cell, math::vec2_t text_size) {
    const float width = cell.right - cell.left;
    const float height = cell.bottom - cell.top;
    // A text 400 wide in a cell 312 wide gets 312 * 0.97 / 400, about 0.757, across and its root,
    // about 0.87, in height. A text of 310 is shrunk too, since the limit is 302.64 and not the
    // full cell. An empty text keeps scale 1, which avoids dividing by zero.
    const float sx = text_size.x > 0 ? std::min(1.0F, width * shrink_margin / text_size.x) : 1.0F;
    const float sy = std::sqrt(sx);
    return {
        {cell.left + width * 0.5F - text_size.x * 0.5F * sx, cell.top + height * 50 / 100 - text_size.y * 0.5F * sy},
        {sx, sy}};
}

// Prepares all the geometry, so later frames only change colours. With an immediate fade progress_
// keeps its initial 1 and the table is opaque from the first draw; otherwise it starts at 0 and
// step() has to be called for it to appear.
manual_draw_t::manual_draw_t(float vertical, double fade_seconds)
    : layout_(layout_guide(settings::screen(), vertical)) {
    const double scale = settings::screen().scale;
    border_line_ = make_guide_line(scale, 3);
    grid_line_ = make_guide_line(scale, 1);
    header_font_ = make_guide_font(scale, true);
    row_font_ = make_guide_font(scale, false);
    if (fade_seconds > immediate_fade) {
        animating_ = true;
        rate_ = 1 / fade_seconds;
        progress_ = 0;
    }

    const guide_layout_t& g = layout_;
    // The three quads meet without overlapping; where translucent bands overlapped, they would
    // show darker.
    add_quad({g.left, g.top, g.right, g.top + g.row_height}, header_band);
    add_quad({g.left, g.top + g.row_height, g.left + g.label_width, g.bottom}, label_column);
    add_quad({g.left + g.label_width, g.top + g.row_height, g.right, g.bottom}, key_columns);
    border_points_ = {{g.left, g.top}, {g.right, g.top}, {g.right, g.bottom}, {g.left, g.bottom}, {g.left, g.top}};
    bool down = true;
    // The lines form one zigzag that a single call can draw: down one column, along the table's
    // edge, up the next. The connecting pieces lie on the edge, where the border is drawn over
    // them. Only the two lines between the three wide columns are made, at 512 and 824 from the
    // left at scale 1; the label column is set apart by its colour alone.
    for (float x = g.left + g.label_width + g.column_width; x < g.right; x += g.column_width, down = !down) {
        column_points_.push_back({x, down ? g.top : g.bottom});
        column_points_.push_back({x, down ? g.bottom : g.top});
    }
    bool leftward = true;
    // The same zigzag sideways: 14 lines, from 40 to 560 below the top at scale 1. The strict
    // comparison leaves the bottom edge to the border.
    for (float y = g.top + g.row_height; y < g.bottom; y += g.row_height, leftward = !leftward) {
        row_points_.push_back({leftward ? g.right : g.left, y});
        row_points_.push_back({leftward ? g.left : g.right, y});
    }
    set_opacity();
}

manual_draw_t::~manual_draw_t() = default;

// Adds four corners and two triangles that share the diagonal from the first corner to the third.
// base_colors_ must grow in step with vertices_, because set_opacity() reads both with the same
// index.
void manual_draw_t::add_quad(const math::rectf_t& rect, gfx::color_t color) {
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (const math::vec2_t corner : {math::vec2_t{rect.left, rect.top}, math::vec2_t{rect.right, rect.top},
                                      math::vec2_t{rect.right, rect.bottom}, math::vec2_t{rect.left, rect.bottom}}) {
        vertices_.push_back({corner.x, corner.y, 0, 1, color});
        base_colors_.push_back(color);
    }
    for (const std::uint16_t index : {0, 1, 2, 2, 3, 0}) {
        indices_.push_back(static_cast<std::uint16_t>(first + index));
    }
}

// Must follow every change of progress_. Alpha is worked out from the stored base colour and not
// from the vertex's current one, so repeated steps do not multiply up and a faded table can return
// to its full colour. Lines and text have no band alpha and go up to 255.
void manual_draw_t::set_opacity() {
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const auto alpha = static_cast<std::uint32_t>(math::to_int(gfx::alpha_of(base_colors_[i]) * progress_));
        vertices_[i].color = gfx::with_alpha(base_colors_[i], alpha);
    }
    line_color_ = gfx::with_alpha(0xFFFFFF, static_cast<std::uint32_t>(math::to_int(progress_ * 255)));
    for (const auto& font : {header_font_, row_font_}) {
        if (font) {
            font->style.color = line_color_;
        }
    }
}

// progress_ is kept, so a guide hidden halfway through its fade-in fades out from there, in half
// the given time. An immediate hide leaves it neither showing nor animating, and the next step()
// reports it finished without drawing it.
void manual_draw_t::hide(double fade_seconds) {
    showing_ = false;
    animating_ = fade_seconds > immediate_fade;
    if (animating_) {
        rate_ = 1 / fade_seconds;
    } else {
        rate_ = std::numeric_limits<double>::max();
        progress_ = 0;
        set_opacity();
    }
    // Makes the next step() start its clock afresh, so time that passed before the hide does not
    // count towards the fade.
    last_time_ = std::numeric_limits<double>::quiet_NaN();
}

bool manual_draw_t::step(double now, bool skip_held) {
    if (std::isnan(last_time_)) {
        // The first step pretends that the last one was the smallest possible moment earlier. The
        // difference is positive, so the branch below runs, but the fade hardly moves, however
        // long ago the guide was made.
        last_time_ = std::nextafter(now, -std::numeric_limits<double>::infinity());
    }
    const double dt = (now - last_time_) * (skip_held ? skip_speed : 1);
    last_time_ = now;
    if (animating_ && dt > 0) {
        // For a fade of 0.5 seconds rate_ is 2, so a frame of 1/60 second adds about 0.033 and the
        // fade takes about 30 frames, or 6 with skip held. The limits below stop it at exactly 1
        // or 0.
        progress_ += showing_ ? dt * rate_ : -dt * rate_;
        if (showing_ && progress_ >= 1) {
            progress_ = 1;
            animating_ = false;
        } else if (!showing_ && progress_ <= 0) {
            progress_ = 0;
            animating_ = false;
        }
        set_opacity();
    }
    if (!showing_ && !animating_) {
        return true;
    }
    draw();
    return false;
}

std::uint32_t manual_draw_t::cell_flags(std::int32_t kind, const D3DFont& font) {
    // Key names such as "[" are written as they stand.
    return kind == guide_kind::keyboard ? font.style.flags | text_flags::no_tags : font.style.flags;
}

// Measures each text once and keeps it as long as the guide lives, so a text that changes later
// shows only in a new guide. The font is not part of the key because the id settles it: the header
// id goes with the header font and the others with the row font. The reference stays valid when
// more cells are added, as std::map does not move its elements.
const manual_draw_t::cell_text_t& manual_draw_t::cell_text(std::int32_t id, std::int32_t kind, D3DFont& font) {
    const std::uint32_t flags = cell_flags(kind, font);
    const auto key = std::tuple(id, kind, flags);
    auto found = text_cache_.find(key);
    if (found == text_cache_.end()) {
        std::u16string text = input_key_text(id, kind, 1, false);
        const math::extent_t size = font.GetTextExtent(text, flags, nullptr, font.style.user_icons.get());
        found = text_cache_
                    .emplace(key, cell_text_t{std::move(text),
                                              {static_cast<float>(size.width), static_cast<float>(size.height)}})
                    .first;
    }
    return found->second;
}

math::vec2_t manual_draw_t::cell_size(std::int32_t id, std::int32_t kind) {
    D3DFont* font = id == guide_id::header ? header_font_.get() : row_font_.get();
    return font ? cell_text(id, kind, *font).size : math::vec2_t{};
}

void manual_draw_t::draw_row(std::int32_t id, float y, D3DFont* font) {
    if (!font) {
        return;
    }
    const guide_layout_t& g = layout_;
    for (std::int32_t kind = guide_kind::label; kind <= guide_kind::pad; ++kind) {
        // Counts the wide columns from kind 1: at scale 1, kinds 1, 2 and 3 start 200, 512 and 824
        // from the left. A kind added between the label and the pad would need another column in
        // layout_guide().
        const float x = kind == guide_kind::label ? g.left : g.left + g.label_width + g.column_width * (kind - 1);
        const float width = kind == guide_kind::label ? g.label_width : g.column_width;
        const cell_text_t& text = cell_text(id, kind, *font);
        const cell_fit_t fit = fit_guide_cell({x, y, x + width, y + g.row_height}, text.size);
        // A copy, so that one cell's scale and flags do not stay in the font for the next cell. It
        // carries the faded colour that set_opacity() stored.
        font_style_t style = font->style;
        style.flags = cell_flags(kind, *font);
        style.scale = fit.scale;
        static_cast<void>(font->Draw(math::to_int(std::round(fit.position.x)), math::to_int(std::round(fit.position.y)),
                                     text.text, style));
    }
}

void manual_draw_t::draw() {
    if (!D3D_HasDevice()) {
        return;
    }
    // The table is laid out in back-buffer pixels, whatever part of the screen the scene draws in.
    gfx::device_t& device = D3D_Device();
    const math::viewport_t scene_viewport = device.viewport();
    const math::extent_t whole = device.back_buffer().size();
    device.set_viewport({.width = whole.width, .height = whole.height, .min_z = 0, .max_z = guide_far_z});
    draw_table();
    device.set_viewport(scene_viewport);
}

// Paints from back to front: blurred backdrop, bands, grid, border, text. The border comes after
// the grid to cover the ends of its lines and their connecting pieces.
void manual_draw_t::draw_table() {
    const graphic::scope_2d_t scope;
    menu2::draw_bokeh(backdrop_, layout_.backdrop, static_cast<float>(progress_));
    {
        graphic::saved_states_t states;
        states.fvf(gfx::screen_vertex_t::fvf);
        static_cast<void>(D3D_Device().draw_indexed(D3DPT_TRIANGLELIST, vertices_, indices_));
    }
    for (auto [line, points] : {std::pair{grid_line_.get(), &column_points_}, std::pair{grid_line_.get(), &row_points_},
                                std::pair{border_line_.get(), &border_points_}}) {
        if (line && points->size() >= 2) {
            static_cast<void>(line->draw(*points, line_color_));
        }
    }
    draw_row(guide_id::header, layout_.top, header_font_.get());
    for (std::int32_t row = 0; row < guide_id::row_count; ++row) {
        draw_row(guide_id::first_row + row, layout_.top + layout_.row_height * static_cast<float>(row + 1),
                 row_font_.get());
    }
}

// Joins the table to a scene node. Its fade is 0 because nothing calls step() on this route, so a
// table that started transparent would stay so. The qualified call in draw() picks the table's own
// drawing over the node's function of the same name.
class manual_t::drawer_t final : public manual_draw_t, public draw::node_t {
public:
    drawer_t() : manual_draw_t(default_vertical, 0), draw::node_t(guide_draw_priority, 1) {}

    void draw(const draw::draw_param_t& /*param*/) override { manual_draw_t::draw(); }
};

// With no condition and no time-out, only a press or the end of the core ends this wait.
manual_t::manual_t(core::core_t& core, std::function<void()> on_confirm)
    : click_wait_t(core, std::move(on_confirm), nullptr, no_time_out), drawer_(std::make_shared<drawer_t>()) {
    core.drawers().insert(drawer_);
}

manual_t::~manual_t() = default;

bool manual_t::confirm_pressed() const {
    return click_wait_t::confirm_pressed() || key_pressed(VK_F2);
}

std::shared_ptr<manual_t> make_manual(core::core_t& core, std::function<void()> on_confirm) {
    return std::static_pointer_cast<manual_t>(pre_shared::make<manual_t>(core, std::move(on_confirm)));
}

void set_operation_guide(bool show, float vertical, double fade_seconds) {
    auto& guides = guide_list();
    // The loop below uses each entry without a check, so null ones have to go first.
    std::erase(guides, nullptr);
    for (const auto& guide : guides) {
        // Guides that are already fading out are left alone, so repeated calls do not restart
        // their fade at another speed. The new guide goes to the end of the list and is therefore
        // drawn over those still fading.
        if (guide->showing()) {
            guide->hide(fade_seconds);
        }
    }
    if (show) {
        guides.push_back(std::make_shared<manual_draw_t>(vertical, fade_seconds));
    }
}

void draw_operation_guides() {
    auto& guides = guide_list();
    // The clock and the skip state are read once, so all guides of a frame move by the same
    // moment.
    const double now = ElapsedSeconds();
    const bool skip = core::skip_input_held();
    // The predicate does the drawing as well as the test, and std::erase_if calls it once for each
    // guide. Calling step() elsewhere in the same frame would draw the guide twice.
    std::erase_if(guides, [&](const auto& guide) { return !guide || guide->step(now, skip); });
}

void clear_operation_guides() {
    guide_list().clear();
}

const std::deque<std::shared_ptr<manual_draw_t>>& operation_guides() {
    return guide_list();
}

} // namespace velmora::Interface
