/*
 * Builds and updates the HP panels of the player and the companions, and the party's DP panel. New
 * values are clamped and handed to a rolling count; advance() steps that count, pushes the number
 * into the widgets when it changes, and then lets the base class slide the panel. set_hp() touches
 * no widget, so a new maximum shows only after refresh() or rebuild(). The player's panel keeps
 * most of its widgets and alters them, while a companion's makes them again at each placement.
 * Bars and colours follow the rolling number, not its target.
 */
#include "interface/hud/hp_gauges.h"

#include "data/config.h"
#include "data/tables/image.h"
#include "data/tables/master.h"
#include "data/tables/presentation.h"
#include "klib/fld_fields.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"
#include "ui/widget/solid_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velmora::Interface {
namespace {

constexpr gfx::color_t bar_frame_color = 0xff000000;
constexpr gfx::color_t uncoloured_bar = 0xff404040;
constexpr std::int32_t low_share_cell = 26;
constexpr std::int32_t percent_base_cell = 42;
constexpr std::int32_t default_percent_base = 100;
constexpr std::int32_t dp_backdrop = 1107;
constexpr std::int32_t dp_bar = 1202;
constexpr std::int32_t dp_first_gauge = 1203;
constexpr math::vec2_t dp_bar_origin{65, 16};
constexpr math::vec2_t dp_text_position{100, 10};
constexpr float dp_text_scale = 0.8F;
constexpr std::int32_t dp_font = 2;
/// The DP maximum is that of a party at the highest level.
constexpr std::int32_t dp_level = 99;

widget::align_t align(std::int32_t horizontal) {
    return {horizontal, widget::align_t::baseline};
}

// The box grows by one device pixel on each side, so the border that shows around the bar keeps
// that width at any resolution.
math::rectf_t framed(math::vec2_t top_left, math::vec2_t bottom_right) {
    const float p = device_pixel();
    return {top_left.x - p, top_left.y - p, bottom_right.x + p, bottom_right.y + p};
}

math::rectf_t bar_rect(const hp_gauge_layout_t& layout) {
    return {layout.bar_top_left.x, layout.bar_top_left.y, layout.bar_bottom_right.x, layout.bar_bottom_right.y};
}

/// The character's picture, or null when the actor has none.
std::shared_ptr<widget::image_box_t> make_portrait(std::int32_t actor_id) {
    const actorinf_t* actor = find_actorinf(actor_id);
    if (actor == nullptr || actor->number == 0) {
        return nullptr;
    }
    std::array<char, 32> name{};
    // The number is padded to three digits, so 7 names battle\ch007. The size bound cuts a name
    // that is too long instead of writing past the buffer.
    std::snprintf(name.data(), name.size(), "battle\\ch%03d", actor->number);
    const imageinf_t source{.right = fld_unset, .bottom = fld_unset, .file_name = name.data()};
    return std::make_shared<widget::image_box_t>(&source, math::vec2_t{0, 0}, 1.0, 1.0F);
}

// The old picture has to leave the group while the slot still holds it. A null `made` just empties
// the slot, which is how an actor without a picture ends up with no portrait.
void replace_in(draw::has_children_t& group, std::shared_ptr<widget::image_box_t>& slot,
                std::shared_ptr<widget::image_box_t> made) {
    if (slot) {
        group.remove(*slot);
    }
    slot = std::move(made);
    if (slot) {
        group.insert(slot);
    }
}

// The clamp comes before the cast because a negative value, such as a count that was never set,
// would turn into a huge unsigned number.
std::uint32_t as_number(std::int32_t value) {
    return static_cast<std::uint32_t>(std::max(value, 0));
}

} // namespace

// The size of one screen pixel in logical units, from the tighter of the two axes. At 1920 x 1080
// over 1280 x 720 the scale is 1.5 and the result about 0.667. nextafter() then goes one float up,
// so rounding does not leave it a hair under a pixel.
float device_pixel() {
    const math::extent_t size = settings::screen().size;
    const double scale = std::min(static_cast<double>(size.width) / settings::logical_screen.width,
                                  static_cast<double>(size.height) / settings::logical_screen.height);
    return std::nextafter(static_cast<float>(1.0 / scale), std::numeric_limits<float>::infinity());
}

hp_values_t clamp_hp(double hp, double maximum) {
    const double top = std::max(1.0, maximum);
    // NaN has to be caught here because std::clamp would hand it straight back.
    const double within = std::isnan(hp) ? 0.0 : std::clamp(hp, 0.0, top);
    const std::int32_t imax = std::max(1, math::to_int(top));
    // The second clamp, on whole numbers, keeps HP within the maximum whatever the two conversions
    // do.
    return {std::clamp(math::to_int(within), 0, imax), imax};
}

// `maximum` must not be 0, which clamp_hp() sees to. With a share of 0.25, 20 of 100 takes the low
// colour and exactly 25 does not. A share of 0 never picks it, as the ratio is not below 0.
gfx::color_t hp_bar_color(const hp_gauge_layout_t& layout, std::int32_t shown, std::int32_t maximum) {
    const float ratio = static_cast<float>(shown) / static_cast<float>(maximum);
    return ratio < config_float_or(low_share_cell, 0) ? layout.bar_low_color : layout.bar_color;
}

// The player

const hp_gauge_layout_t pc_drawer_t::layout{.label_font = 2,
                                            .label_icon = 1000,
                                            .label_text_position = {40, 27},
                                            .label_icon_position = {40, 27},
                                            .current_font = 3,
                                            .maximum_font = 4,
                                            .number_position = {193, 22},
                                            .bar_top_left = {136, 23},
                                            .bar_bottom_right = {252, 27},
                                            .bar_color = 0xff36c100,
                                            .bar_low_color = 0xfff2be17};

pc_drawer_t::pc_drawer_t(core::core_t& core, std::int32_t actor_id, std::int32_t level, double hp, double maximum,
                         bool visible)
    : movable_widgets_drawer_t(core, {0, 10}), base_hp_drawer_t(frame, layout), actor_id_(actor_id), level_(level) {
    frame_ = std::make_shared<widget::image_box_t>(frame, math::vec2_t{0, 0}, 0.0, 1.0F);
    portrait_group_ = std::make_shared<draw::has_children_t>();
    level_icon_ = std::make_shared<widget::image_box_t>(layout.label_icon, layout.label_icon_position, 1.0, 1.0F);
    level_text_ = std::make_shared<widget::image_text_t>(layout.label_font, layout.label_text_position, 1.0, 1.0F);
    bar_frame_ =
        std::make_shared<widget::solid_box_t>(framed(layout.bar_top_left, layout.bar_bottom_right), bar_frame_color);
    bar_ = std::make_shared<widget::solid_gauge_t>(bar_rect(layout), widget::directional_t::right, layout.bar_color);
    maximum_text_ = std::make_shared<widget::image_text_t>(layout.maximum_font, layout.number_position, 0.0, 1.0F);
    current_text_ = std::make_shared<widget::image_text_t>(layout.current_font, layout.number_position, 0.0, 1.0F);
    // This first set gives the count a real value before show_current() reads it, and makes the
    // panel open at the current HP without a roll.
    static_cast<void>(set_hp(hp, maximum, true));

    level_text_->set_align(align(widget::align_t::start));
    // Both numbers share one anchor: the maximum starts there and the current HP ends there, so
    // each can grow without covering the other.
    maximum_text_->set_align(align(widget::align_t::start)).set_leading_glyph();
    current_text_->set_align(align(widget::align_t::end));
    // Insertion order is drawing order, so the frame lies at the bottom and the bar covers the
    // middle of its own border.
    insert(frame_);
    insert(portrait_group_);
    insert(level_text_);
    insert(level_icon_);
    insert(bar_frame_);
    insert(bar_);
    insert(maximum_text_);
    insert(current_text_);

    // The frame, portrait, level and numbers stay unseen until these calls, because the images and
    // texts were made with alpha 0 or without a number.
    if (visible) {
        show_frame();
        show_level();
        show_current();
        refresh();
    }
}

pc_drawer_t::~pc_drawer_t() = default;

bool pc_drawer_t::set_hp(double hp, double maximum, bool immediate) {
    const hp_values_t values = clamp_hp(hp, maximum);
    // The comparison must precede the set, which overwrites the target. It uses the target and not
    // the rolling number, so repeating the same HP in the middle of a roll reports no change.
    const bool changed = !(hp_.target() == values.hp && max_hp_ == values.maximum);
    static_cast<void>(hp_.set(values.hp, immediate));
    max_hp_ = values.maximum;
    return changed;
}

// Called for each new integer of the roll, so the bar shortens and can change colour along with
// the number.
void pc_drawer_t::show_current() {
    current_text_->set_number(as_number(hp_.shown()));
    bar_->set_value(hp_.shown()).set_color(hp_bar_color(layout, hp_.shown(), max_hp_));
}

// Pushes what the roll does not: the maximum and the dimming. The colour is worked out again
// because a new maximum shifts the ratio even when HP stays the same.
void pc_drawer_t::refresh() {
    current_text_->set_alpha(loss_alpha());
    maximum_text_->set_number(as_number(max_hp_)).set_alpha(loss_alpha());
    bar_->set_range(0, max_hp_).set_color(hp_bar_color(layout, hp_.shown(), max_hp_)).set_alpha(loss_alpha());
    bar_frame_->set_alpha(loss_alpha());
}

void pc_drawer_t::show_frame() {
    frame_->set_alpha(1.0);
    // The portrait has a group to itself, so a replacement keeps its place between the frame and
    // the level instead of landing on top of everything.
    replace_in(*portrait_group_, portrait_, make_portrait(actor_id_));
}

void pc_drawer_t::show_level() {
    level_icon_->set_alpha(1.0);
    level_text_->set_number(as_number(level_)).set_alpha(1.0);
}

void pc_drawer_t::set_actor(std::int32_t actor_id) {
    if (actor_id != actor_id_) {
        actor_id_ = actor_id;
        show_frame();
    }
}

void pc_drawer_t::set_level(std::int32_t level) {
    if (level != level_) {
        level_ = level;
        show_level();
    }
}

// The count is held while the scene is not running. The base call stays outside the test because
// it makes the same check itself.
void pc_drawer_t::advance(const inputter::state_t& state) {
    if (state.runs && hp_.step(state.step)) {
        show_current();
    }
    movable_widgets_drawer_t::advance(state);
}

// A companion

const hp_gauge_layout_t vl_drawer_t::layout{.label_font = 2,
                                            .label_icon = 1000,
                                            .label_text_position = {38, 22},
                                            .label_icon_position = {38, 23},
                                            .current_font = 4,
                                            .maximum_font = 7,
                                            .number_position = {114, 17},
                                            .bar_top_left = {76, 19},
                                            .bar_bottom_right = {148, 21},
                                            .bar_color = 0xff36c100,
                                            .bar_low_color = 0xfff2be17};

// The panel starts outside the screen, and its negative y tells place() that it has no row yet.
// The four groups fix the drawing order now, so their contents can be made later or replaced.
// Without `visible` they stay empty.
vl_drawer_t::vl_drawer_t(core::core_t& core, std::int32_t actor_id, std::int32_t level, bool visible, double hp,
                         double maximum)
    : movable_widgets_drawer_t(core, {outside_x, -100}), base_hp_drawer_t(frame, layout), actor_id_(actor_id),
      level_(level) {
    frame_group_ = std::make_shared<draw::has_children_t>();
    portrait_group_ = std::make_shared<draw::has_children_t>();
    label_group_ = std::make_shared<draw::has_children_t>();
    hp_group_ = std::make_shared<draw::has_children_t>();
    static_cast<void>(set_hp(hp, maximum, true));
    insert(frame_group_);
    insert(portrait_group_);
    insert(label_group_);
    insert(hp_group_);
    if (visible) {
        rebuild_portrait();
        rebuild_label(true);
        rebuild(true);
    }
}

vl_drawer_t::~vl_drawer_t() = default;

bool vl_drawer_t::set_hp(double hp, double maximum, bool immediate) {
    const hp_values_t values = clamp_hp(hp, maximum);
    const bool changed = !(hp_.target() == values.hp && max_hp_ == values.maximum);
    static_cast<void>(hp_.set(values.hp, immediate));
    max_hp_ = values.maximum;
    return changed;
}

void vl_drawer_t::rebuild_portrait() {
    replace_in(*frame_group_, frame_, std::make_shared<widget::image_box_t>(frame, math::vec2_t{0, 0}, 1.0, 1.0F));
    replace_in(*portrait_group_, portrait_, make_portrait(actor_id_));
}

// Without `force` a complete label just gets its new number. If either part is absent both are
// made again, the text after the icon, so their order holds.
void vl_drawer_t::rebuild_label(bool force) {
    if (force || !level_icon_ || !level_text_) {
        replace_in(*label_group_, level_icon_,
                   std::make_shared<widget::image_box_t>(layout.label_icon, layout.label_icon_position, 1.0, 1.0F));
        if (level_text_) {
            label_group_->remove(*level_text_);
        }
        level_text_ = std::make_shared<widget::image_text_t>(layout.label_font, layout.label_text_position, 1.0, 1.0F);
        level_text_->set_align(align(widget::align_t::start));
        label_group_->insert(level_text_);
    }
    level_text_->set_number(as_number(level_));
}

void vl_drawer_t::set_level(std::int32_t level) {
    if (level != level_) {
        level_ = level;
        rebuild_label(false);
    }
}

// Makes the parts that are absent, or all of them when forced, and then pushes maximum, number,
// colour and dimming. Afterwards every slot is filled, so the calls on the widgets need no null
// test.
void vl_drawer_t::rebuild(bool force) {
    const auto renew = [&](auto& slot, auto made) {
        if (slot) {
            hp_group_->remove(*slot);
        }
        slot = std::move(made);
        // A renewed widget goes to the end of the group and is drawn over the others.
        hp_group_->insert(slot);
    };
    if (force || !maximum_text_) {
        auto made = std::make_shared<widget::image_text_t>(layout.maximum_font, layout.number_position, 1.0, 1.0F);
        made->set_align(align(widget::align_t::start)).set_leading_glyph();
        renew(maximum_text_, std::move(made));
    }
    maximum_text_->set_number(as_number(max_hp_)).set_alpha(loss_alpha());
    if (force || !current_text_) {
        auto made = std::make_shared<widget::image_text_t>(layout.current_font, layout.number_position, 1.0, 1.0F);
        made->set_align(align(widget::align_t::end));
        renew(current_text_, std::move(made));
    }
    current_text_->set_number(as_number(hp_.shown())).set_alpha(loss_alpha());
    // The border and the bar are renewed as a pair. Renewing the border alone would put it over
    // the bar and hide it.
    if (force || !bar_frame_ || !bar_) {
        renew(bar_frame_, std::make_shared<widget::solid_box_t>(framed(layout.bar_top_left, layout.bar_bottom_right),
                                                                bar_frame_color));
        auto made =
            std::make_shared<widget::solid_gauge_t>(bar_rect(layout), widget::directional_t::right, uncoloured_bar);
        // The value must be set here, since the shared lines below set range, colour and alpha but
        // no value. The grey given at creation is replaced there too.
        made->set_value(hp_.shown());
        renew(bar_, std::move(made));
    }
    bar_->set_range(0, max_hp_).set_color(hp_bar_color(layout, hp_.shown(), max_hp_)).set_alpha(loss_alpha());
    bar_frame_->set_alpha(loss_alpha());
}

// The roll goes on even in a panel whose widgets were never made, hence the null tests.
void vl_drawer_t::show_current() {
    if (current_text_) {
        current_text_->set_number(as_number(hp_.shown()));
    }
    if (bar_) {
        bar_->set_value(hp_.shown()).set_color(hp_bar_color(layout, hp_.shown(), max_hp_));
    }
}

// Does nothing for a panel that is disabled or not in the scene. Rows are 26 apart from 52: row 0
// lies at 52 and row 2 at 104.
void vl_drawer_t::place(std::int32_t row, bool immediate) {
    if (!enabled || !adopted()) {
        return;
    }
    const auto y = static_cast<float>(math::to_int(row * 26 + 52.0));
    // On its first placement the panel jumps to its row while still outside, so the slide below
    // comes in level from the side. Without the jump it would also travel down from -100.
    if (position().y < 0 && !immediate) {
        move_to({outside_x, y}, true, false);
    }
    move_to({0, y}, immediate, false);
    rebuild_portrait();
    rebuild_label(true);
    rebuild(true);
}

void vl_drawer_t::advance(const inputter::state_t& state) {
    if (state.runs && hp_.step(state.step)) {
        show_current();
    }
    movable_widgets_drawer_t::advance(state);
}

// The party's DP

dp_drawer_t::dp_drawer_t(core::core_t& core, double start_alpha)
    : movable_widgets_drawer_t(core, hidden_at), has_update_loss_t(start_alpha),
      max_dp_(info::build_deviltry_view(dp_level).top),
      // A maximum below 3 would leave the bars no room, and a base of 0 no percentage: both fall back.
      bar_capacity_(std::max(1, max_dp_ / bars)),
      percent_base_(config_int_or(percent_base_cell, default_percent_base)) {
    if (percent_base_ == 0) {
        percent_base_ = default_percent_base;
    }
    backdrop_ = std::make_shared<widget::image_box_t>(dp_backdrop, math::vec2_t{0, 0}, 1.0, 1.0F);
    insert(backdrop_);
    // Later bars are inserted after earlier ones and so are drawn in front of them, which the fan
    // in refresh() depends on.
    for (std::int32_t i = 0; i < bars; ++i) {
        bar_t& bar = bars_[i];
        bar.image = std::make_shared<widget::image_box_t>(dp_bar, dp_bar_origin, 0.0, 1.0F);
        insert(bar.image);
        for (std::int32_t j = 0; j < 3; ++j) {
            // k counts gauges across all bars and picks both picture and range. Bar 1, gauge 1 is
            // k = 4: image 1207, and with a capacity of 100 the range from about 133.3 to 166.7.
            const std::int32_t k = 3 * i + j;
            auto& gauge = bar.gauges[j];
            gauge = std::make_shared<widget::image_gauge_t>(dp_first_gauge + k, widget::directional_t::right,
                                                            dp_bar_origin, 1.0F, 0.0);
            // Each gauge is an exact third of its bar. Whole-number thirds would give a bar of fewer than three DP
            // empty ranges, and the gauge draws an empty range full: the bar would stand part full at 0 DP.
            gauge->set_range(k * bar_capacity_ / 3.0, (k + 1) * bar_capacity_ / 3.0);
            insert(gauge);
        }
    }
    text_ = std::make_shared<widget::image_text_t>(dp_font, dp_text_position, 1.0, dp_text_scale);
    text_->set_align(align(widget::align_t::end)).set_trailing_glyph(widget::image_text_t::prefix_glyph);
    insert(text_);
}

dp_drawer_t::~dp_drawer_t() = default;

// Taking 1 off keeps an exactly full bar on top: with a capacity of 100, 100 DP gives bar 0 and
// 101 gives bar 1. The clamp handles 0 DP at a capacity of 1, where the quotient is -1, and any DP
// left over when the maximum does not divide evenly.
std::int32_t dp_drawer_t::top_bar(std::int32_t dp, std::int32_t capacity) {
    return std::clamp((dp - 1) / capacity, 0, bars - 1);
}

// Pushes the whole state from the rolling DP. Each gauge gets the same total and shows the part
// within its own range: with a capacity of 100, 150 DP fills bar 0 and half of bar 1.
void dp_drawer_t::refresh() {
    struct fan_t {
        math::vec2_t offset;
        float scale;
    };
    // By the top bar: the bars behind it stand aside and smaller.
    static constexpr fan_t fans[bars][bars] = {
        {{{0, 0}, 1.0F}, {}, {}},
        {{{13, 4}, 0.9F}, {{-1, -2}, 1.0F}, {}},
        {{{26, 6}, 0.8F}, {{12, 1}, 0.9F}, {{-2, -5}, 1.0F}},
    };
    // Nothing was set yet before the first DP change.
    const std::int32_t v = std::max(dp_.shown(), 0);
    const std::int32_t n = top_bar(v, bar_capacity_);
    for (std::int32_t i = 0; i < bars; ++i) {
        const bar_t& bar = bars_[i];
        // Bars above the top one are hidden by alpha and stay in the group, so the drawing order
        // never changes.
        const double opacity = i <= n ? loss_alpha() : 0.0;
        if (i <= n) {
            const fan_t& fan = fans[n][i];
            const math::vec2_t at = dp_bar_origin + fan.offset;
            bar.image->set_position(at).set_scale(fan.scale);
            for (const auto& gauge : bar.gauges) {
                gauge->set_position(at).set_scale(fan.scale);
            }
        }
        bar.image->set_alpha(opacity);
        for (const auto& gauge : bar.gauges) {
            gauge->set_alpha(opacity).set_value(v);
        }
    }
    // The product is taken in 64 bits so that it cannot overflow, and the division drops the
    // fraction: 150 DP over a base of 120 shows 125.
    text_->set_alpha(loss_alpha())
        .set_number(as_number(static_cast<std::int32_t>(static_cast<std::int64_t>(v) * 100 / percent_base_)));
}

void dp_drawer_t::set_dp(std::int32_t value, bool immediate) {
    // The inner std::max keeps the upper bound from falling below 0, as std::clamp needs its
    // bounds in order. A value that starts a roll returns false here, and advance() does the
    // refreshing.
    if (dp_.set(std::clamp(value, 0, std::max(max_dp_, 0)), immediate)) {
        refresh();
    }
}

// A negative countdown cancels a pending hide, even when the panel is not in the scene. If it was
// already sliding out, the new move also clears its removal on arrival.
void dp_drawer_t::show(bool immediate) {
    hide_countdown = -1.0;
    if (adopted()) {
        move_to(shown_at, immediate, false);
    }
}

// The countdown goes to 0 so that advance() does not start the same hide again. The panel leaves
// the scene once it has arrived.
void dp_drawer_t::hide(bool immediate) {
    hide_countdown = 0;
    if (adopted()) {
        move_to(hidden_at, immediate, true);
    }
}

void dp_drawer_t::advance(const inputter::state_t& state) {
    if (state.runs) {
        // A positive countdown is time left before hiding; 0 and below mean that nothing is
        // pending. When it runs out, the slide takes its first step in this same frame, through
        // the base call below.
        if (hide_countdown > 0) {
            hide_countdown -= state.step;
            if (hide_countdown <= 0) {
                hide(false);
            }
        }
        if (dp_.step(state.step)) {
            refresh();
        }
    }
    movable_widgets_drawer_t::advance(state);
}

} // namespace velmora::Interface
