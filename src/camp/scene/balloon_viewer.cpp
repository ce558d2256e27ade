/*
 * Shows a balloon whose content comes from the newest living entry and whose box fades between
 * levels of transparency. Callers open an entry, add parts through its handle and keep the
 * handle's owner for as long as the entry should count. Showing, covering and dimming work the
 * same way, through tokens whose release undoes the effect. The advance step ties this together:
 * it fades the box, drops dead entries and, when another entry comes out on top, rebuilds the
 * drawables on its next running call.
 */
#include "camp/scene/balloon_viewer.h"

#include "camp/scene/layout.h"
#include "camp/scene/system.h"
#include "core/draw/param.h"
#include "core/node/state.h"
#include "data/config.h"
#include "device/text/markup.h"
#include "settings/screen.h"
#include "store/io/io.h"
#include "ui/widget/font_text.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/image.h"
#include "ui/widget/line_segment.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace velmora::camp {
namespace {

constexpr std::int32_t icon_entry = 1013;
constexpr std::int32_t see_through_cell = 225;
constexpr double default_see_through = 0.5;
constexpr double same_level = 0.01;
constexpr std::int32_t text_size = 20;
constexpr std::uint32_t emphasis_flag = text_flags::angle_tags;
constexpr std::uint32_t battle_outline_colour = 0xFFF0F1DA;

/// Where a column starts, from the balloon's left edge.
float column_x(double column) {
    // A column is 10 units wide, so column 3 starts at 30.
    return static_cast<float>(column * 20 * 0.5);
}

/// Where a line stands, from the balloon's top edge.
float line_y(std::int32_t line) {
    return static_cast<float>(line * 28 * 0.25 + 20 - 3.75);
}

// Levels sit in consecutive config cells, so a k of 2 reads cell 227. A missing or empty cell
// gives the default.
double see_through_level(std::uint8_t k) {
    const config_cell_t* cell = config_cell(see_through_cell + k);
    if (!cell || std::holds_alternative<std::monostate>(*cell)) {
        return default_see_through;
    }
    return config_double(*cell, default_see_through);
}

// Trims only the expired weak pointers at the end and stops at the first living one. Dead ones
// further down stay in the list, so readers must still check what they lock.
template <class Pointer>
void pop_expired_back(std::vector<Pointer>& list) {
    while (!list.empty() && list.back().expired()) {
        list.pop_back();
    }
}

} // namespace

std::vector<balloon_piece_t> split_balloon_text(const wstring_t& text) {
    std::vector<balloon_piece_t> pieces;
    const std::u16string_view view = text;
    if (view.empty()) {
        return pieces;
    }
    std::size_t start = 0;
    while (start < view.size()) {
        std::size_t at = start;
        while (at < view.size() && view[at] != u'\r' && view[at] != u'\n' && view[at] != u'/') {
            ++at;
        }
        if (at == view.size()) {
            break;
        }
        std::size_t length = 1;
        std::int32_t advance = 4;
        // A carriage return with its line feed is one break of two characters; taken singly, the
        // pair would leave an extra empty piece.
        if (view[at] == u'\r' && at + 1 < view.size() && view[at + 1] == u'\n') {
            length = 2;
        } else if (view[at] == u'\n') {
            advance = 1;
        }
        pieces.push_back({wstring_t(view.substr(start, at - start)), advance});
        start = at + length;
    }
    if (start < view.size()) {
        pieces.push_back({wstring_t(view.substr(start)), 4});
    }
    return pieces;
}

void balloon_text_part_t::build(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& tokens,
                                const balloon_viewer_t& viewer) const {
    const math::vec2_t position{round_half_even(column_x(column)), round_half_even(line_y(line))};
    auto font = std::make_shared<widget::font_text_t>(text_size, position, colour, 1.0);
    font->set_text(text);
    font->set_align({align, widget::align_t::baseline});
    // A part's own icons win over the viewer's default set.
    const user_icons_ptr& set = icons ? icons : viewer.default_icons();
    if (set) {
        font->set_user_icons(set);
    }
    std::uint32_t flags = font->draw_flags() & ~text_flags::grey_icons;
    // The flag is set or cleared explicitly, so the result does not depend on what the font starts
    // with.
    flags = emphasis ? flags | emphasis_flag : flags & ~emphasis_flag;
    font->set_draw_flags(flags);
    if (viewer.in_battle()) {
        font->set_outline(widget::outline_mode_t::thick, battle_outline_colour);
    }
    root.insert(font);
    tokens.push_back(std::move(font));
}

void balloon_under_line_part_t::build(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& tokens,
                                      const balloon_viewer_t& /*viewer*/) const {
    // Widgets stand in logical pixels, so only the width follows the display scale.
    const double s = settings::screen().scale;
    const auto round = [](double value) { return static_cast<float>(std::nearbyint(value)); };
    const float x0 = round(static_cast<double>(column_x(from)));
    const float x1 = round(static_cast<double>(column_x(to)));
    const float y = round(static_cast<double>(static_cast<float>(7.0 * line + 16.25)) + 4);
    auto segment = std::make_shared<widget::line_segment_t>(math::vec2_t{x0, y}, math::vec2_t{x1, y}, colour,
                                                            static_cast<float>(width * s), 1.0);
    root.insert(segment);
    tokens.push_back(std::move(segment));
}

/// The show token: the balloon hides as soon as the last holder lets it go.
class balloon_viewer_t::show_t {
public:
    // The viewer is held weakly, so a token that outlives it does nothing on release.
    explicit show_t(std::weak_ptr<balloon_viewer_t> viewer) : viewer_(std::move(viewer)) {}
    show_t(const show_t&) = delete;
    show_t& operator=(const show_t&) = delete;
    ~show_t() {
        if (const auto viewer = viewer_.lock()) {
            viewer->root().alpha = 0;
        }
    }

private:
    std::weak_ptr<balloon_viewer_t> viewer_;
};

balloon_viewer_t::sheer_t::sheer_t(const std::shared_ptr<balloon_viewer_t>& viewer, const double& alpha)
    : viewer_(viewer), alpha_(alpha) {}

// While this runs, the weak pointers to the sheer have already expired, so the recomputation
// passes over it and finds the next living one.
balloon_viewer_t::sheer_t::~sheer_t() {
    if (const auto viewer = viewer_.lock()) {
        viewer->recompute_target();
    }
}

// The backdrop stays on for the lifetime of this object. Covers share one instance, so it goes off
// only when the last of them is gone.
balloon_viewer_t::bokeh_t::bokeh_t(const std::shared_ptr<widget::balloon_box_t>& box) : box_(box) {
    if (box) {
        box->set_backdrop(true);
    }
}

balloon_viewer_t::bokeh_t::~bokeh_t() {
    if (const auto box = box_.lock()) {
        box->set_backdrop(false);
    }
}

balloon_viewer_t::balloon_viewer_t(system_t& scene)
    : base_viewer_t(scene, draw_order), advancer::node_t(advance_order),
      default_icons_(widget::make_user_icon(icon_entry)), in_battle_(scene.io().in_battle()) {
    const camp_layout_t& layout = camp_layout();
    root().bone = draw::make_translation_matrix(layout.balloon_left, layout.balloon_top);
    // The balloon starts invisible; a show token and a running advance are both needed before it
    // appears.
    root().alpha = 0;
    scene.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    // Four device pixels inside the balloon's area on every side, at any display scale.
    const auto m = static_cast<float>(4 / settings::screen().scale);
    box_ = std::make_shared<widget::balloon_box_t>(
        math::rectf_t{m, m, layout.balloon_width - m, layout.balloon_height - m});
    root().insert(box_);
    keep(box_);
}

balloon_viewer_t::~balloon_viewer_t() {
    // Cleared in the body, while the box and the other members still exist.
    part_tokens_.clear();
    entries_.clear();
}

// Callers share one token while any of them holds it. A fresh token hides the balloon again until
// the next running advance, which shows it at the target level without a fade.
std::shared_ptr<void> balloon_viewer_t::show() {
    if (auto token = show_.lock()) {
        return token;
    }
    auto token = std::make_shared<show_t>(shared_from(this));
    root().alpha = 0;
    just_shown_ = true;
    show_ = token;
    return token;
}

std::shared_ptr<balloon_viewer_t::cover_t> balloon_viewer_t::cover(std::uint8_t k) {
    std::shared_ptr<bokeh_t> bokeh = bokeh_.lock();
    if (!bokeh) {
        bokeh = std::make_shared<bokeh_t>(box_);
        bokeh_ = bokeh;
    }
    const double level = see_through_level(k);
    pop_expired_back(sheers_);
    std::shared_ptr<sheer_t> sheer = sheers_.empty() ? nullptr : sheers_.back().lock();
    // Only the topmost living sheer is considered for sharing. With 0.5 on top, a request for
    // 0.505 reuses it, while 0.52 pushes a new one.
    if (!sheer || std::abs(sheer->alpha() - level) > same_level) {
        sheer = std::make_shared<sheer_t>(shared_from(this), level);
        sheers_.push_back(sheer);
    }
    recompute_target();
    // The cover holds both parts, so releasing the last cover ends the dimming and the backdrop
    // together.
    return std::make_shared<cover_t>(std::move(sheer), std::move(bokeh));
}

// Unlike cover(), this always pushes a sheer of its own and leaves the backdrop alone.
std::shared_ptr<balloon_viewer_t::sheer_t> balloon_viewer_t::make_sheer(double alpha) {
    auto sheer = std::make_shared<sheer_t>(shared_from(this), alpha);
    pop_expired_back(sheers_);
    sheers_.push_back(sheer);
    recompute_target();
    return sheer;
}

// The newest living sheer sets the target, and with none left it is 1. With 0.5 below 0.3,
// releasing the lower one keeps 0.3, while releasing the upper one returns to 0.5. Only the target
// changes here; advance() moves the box towards it.
void balloon_viewer_t::recompute_target() {
    pop_expired_back(sheers_);
    target_ = 1;
    for (auto sheer = sheers_.rbegin(); sheer != sheers_.rend(); ++sheer) {
        if (const auto live = sheer->lock()) {
            target_ = live->alpha();
            break;
        }
    }
}

double balloon_viewer_t::box_alpha() const {
    return box_->alpha();
}

entry_handle_t balloon_viewer_t::open_entry() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
    // Serial 0 means "no entry" in advance(), so the counter steps over it.
    serial_counter_ = serial_counter_ == -1 ? 1 : serial_counter_ + 1;
    if (serial_counter_ == 0) {
        serial_counter_ = 1;
    }
    // The new key is one above the highest, which puts the newest entry last in the map, where
    // advance() and rebuild() look. Keys can come back: if 0 and 1 exist and 1 dies, the next
    // entry is 1 again. Changes are therefore detected by serial, not by key.
    const std::int32_t key = entries_.empty() ? 0 : entries_.rbegin()->first + 1;
    auto owner = std::make_shared<int>(key);
    entry_t& entry = entries_[key];
    entry.owner = owner;
    entry.serial = serial_counter_;
    pop_expired_back(owners_);
    owners_.push_back(owner);
    // The parts pointer is good only while the entry exists, and the entry is erased once its
    // owner has expired. Whoever adds parts must keep the owner.
    return {std::move(owner), &entry.parts};
}

std::int32_t balloon_viewer_t::add_parts(double column, const entry_handle_t& handle, std::int32_t line,
                                         const wstring_t& text, bool split, bool emphasis, std::int32_t align) {
    // A handle without parts is accepted, and the line comes back unchanged.
    if (!handle.parts) {
        return line;
    }
    // The icons on top of the stack are fixed into each part now, so later changes to the stack do
    // not affect it.
    const user_icons_ptr icons = icon_stack_.empty() ? nullptr : icon_stack_.back();
    const auto add = [&](wstring_t piece, std::int32_t advance) {
        auto part = std::make_shared<balloon_text_part_t>();
        part->column = column;
        part->line = line;
        part->align = align;
        part->text = std::move(piece);
        part->advance = advance;
        part->emphasis = emphasis;
        part->icons = icons;
        handle.parts->push_back(std::move(part));
        line += advance;
    };
    if (!split) {
        add(text, 4);
        return line;
    }
    for (balloon_piece_t& piece : split_balloon_text(text)) {
        add(std::move(piece.text), piece.advance);
    }
    return line;
}

std::int32_t balloon_viewer_t::add_text(double column, const entry_handle_t& handle, std::int32_t line,
                                        const wstring_t& text, bool split, bool emphasis) {
    return add_parts(column, handle, line, text, split, emphasis, widget::align_t::start);
}

// The column marks the end of the text here, not its start, and emphasis is always off.
std::int32_t balloon_viewer_t::add_text_right(double column, const entry_handle_t& handle, std::int32_t line,
                                              const wstring_t& text, bool split) {
    return add_parts(column, handle, line, text, split, false, widget::align_t::end);
}

// The line takes up no room of its own: nothing is returned, and the caller's line count stays as
// it was.
void balloon_viewer_t::add_under_line(const entry_handle_t& handle, std::int32_t line, float width, double from,
                                      double to) {
    if (!handle.parts) {
        return;
    }
    auto part = std::make_shared<balloon_under_line_part_t>();
    part->from = from;
    part->to = to;
    part->line = line;
    part->width = width;
    handle.parts->push_back(std::move(part));
}

void balloon_viewer_t::advance(const inputter::state_t& state) {
    // While the state does not run, everything below waits: the fade, the removal of dead entries
    // and the rebuild countdown.
    if (!state.runs) {
        return;
    }
    if (!show_.expired()) {
        if (just_shown_) {
            just_shown_ = false;
            root().alpha = 1;
            box_->set_alpha(target_);
        } else {
            // The box changes by 2 per second, so going from 1 to 0.5 takes a quarter of a second.
            // With steps of 0.1 seconds it passes 0.8 and 0.6, and the clamp then stops it at 0.5
            // instead of 0.4.
            const double step = 2 * state.seconds;
            const double now = box_->alpha();
            box_->set_alpha(now < target_ ? std::min(target_, now + step) : std::max(target_, now - step));
        }
    }
    // Every dead entry goes, not only those on top: the parts of an entry below a live one can hold more than text
    // (a companion's figure), which would otherwise stay on screen beside the next entry's sheet.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
    const std::int32_t wanted = entries_.empty() ? 0 : entries_.rbegin()->second.serial;
    if (wanted != shown_serial_) {
        shown_serial_ = wanted;
        // The countdown drops to 1 in this same call and reaches 0 in the next running one, which
        // leaves the opener time to add its parts. Another entry on top in between starts it
        // again. Parts added after the rebuild do not appear until the top serial changes once
        // more.
        countdown_ = 2;
    }
    if (countdown_ > 0 && --countdown_ == 0) {
        rebuild();
    }
}

void balloon_viewer_t::rebuild() {
    if (entries_.empty()) {
        part_tokens_.clear();
        return;
    }
    // After the swap this vector holds the previous drawables and lets them go on return.
    std::vector<std::shared_ptr<draw::node_t>> tokens;
    for (const auto& part : entries_.rbegin()->second.parts) {
        part->build(root(), tokens, *this);
    }
    // The new drawables exist before the old ones go.
    std::swap(part_tokens_, tokens);
}

} // namespace velmora::camp
