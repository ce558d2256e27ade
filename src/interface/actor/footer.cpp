/*
 * Builds the gauge and text under a unit and keeps them at its ground point. set_hp() and
 * set_text() store values and mark drawers dirty; transform() then has update_slot() rebuild or
 * clear the widgets, and calls place() if any are left. A shared sampler decides in the input pass
 * whether footers are revealed, while the gauge's own advance() eases its value. The reveal and
 * hide tokens sit in lists common to all footers and are held weakly, so an owner ends the effect
 * by letting its token go.
 */
#include "interface/actor/footer.h"

#include "core/scene/core.h"
#include "core/scene/skip_input.h"
#include "device/d3d/app.h"
#include "interface/actor/actor.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "ui/widget/font_text.h"
#include "ui/widget/image_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

constexpr gfx::color_t white = 0xFFFFFFFF;
constexpr gfx::color_t alternate_number = 0xFFFF952B;
// Images under gauges under texts, as their priorities among the footer's children.
constexpr std::int32_t image_order = 0;
constexpr std::int32_t gauge_order = 1;
constexpr std::int32_t text_order = 2;

std::vector<std::weak_ptr<const void>>& reveal_tokens() {
    static std::vector<std::weak_ptr<const void>> tokens;
    return tokens;
}

/// True while a live token is left.
bool prune(std::vector<std::weak_ptr<const void>>& tokens) {
    // Only the tail is trimmed, so a dead token below a live one stays until that one dies. The
    // answer still holds, as the last entry left is live.
    while (!tokens.empty() && tokens.back().expired()) {
        tokens.pop_back();
    }
    return !tokens.empty();
}

float display_scale() {
    return static_cast<float>(settings::screen().scale);
}

float round_half_even(float v) {
    return std::nearbyint(v);
}

} // namespace

bool value_tracker_t::set(std::int32_t target, bool immediate) {
    const bool changed = target != target_;
    target_ = target;
    // The first value lands without easing, since shown_ starts as NaN and there is nothing to
    // ease from.
    if (immediate || std::isnan(shown_)) {
        shown_ = target;
        moving_ = false;
    } else if (changed) {
        moving_ = true;
    }
    return changed;
}

bool value_tracker_t::step(double seconds) {
    if (!moving_) {
        return false;
    }
    // Callers redraw only when the whole number changes: 57.8 to 57.2 reports false, 57.2 to 56.9
    // reports true.
    const double before = std::trunc(shown_);
    const double distance = std::abs(target_ - shown_);
    if (distance < 1) {
        shown_ = target_;
        moving_ = false;
    } else {
        // Fast when far, slower when near: at a distance of 16 the speed is 15 x 8 = 120 a second,
        // so 1/60 s moves 2. The cap at distance keeps a long step from overshooting.
        const double move = std::min(distance, 15 * std::pow(distance, 0.75) * seconds);
        shown_ += target_ > shown_ ? move : -move;
        if (shown_ == target_) {
            moving_ = false;
        }
    }
    return std::trunc(shown_) != before;
}

std::function<bool()>& footer_reveal_modifier() {
    // The reveal modifier is the scene's skip input: the skip key of the bindings in force, or Control.
    static std::function<bool()> modifier = core::skip_input_held;
    return modifier;
}

std::pair<std::int32_t, std::int32_t> footer_images(std::int32_t kind, bool alternate) {
    // The pair for kinds not named below. Alternate adds 5 to both, so kind 12 goes from 1213 and
    // 1223 to 1218 and 1228.
    std::pair<std::int32_t, std::int32_t> images{1214, 1224};
    if (kind == 8) {
        images = {1215, 1225};
    } else if (kind >= 9 && kind <= 11) {
        images = {1216, 1226};
    } else if (kind == 12) {
        images = {1213, 1223};
    } else if (kind == 13) {
        images = {1212, 1222};
    }
    if (alternate) {
        images.first += 5;
        images.second += 5;
    }
    return images;
}

std::shared_ptr<footer_t::input_t> footer_t::input_t::of(core::core_t& core) {
    // Weak, so that this cache does not keep the sampler alive; the footers do, through input_.
    // One made for another core is not handed out.
    static std::weak_ptr<input_t> last;
    std::shared_ptr<input_t> input = last.lock();
    if (!input || input->core != &core) {
        input = std::make_shared<input_t>(core);
        core.inputters().insert(input);
        last = input;
    }
    return input;
}

void footer_t::input_t::input(inputter::state_t& /*state*/) {
    const auto& modifier = footer_reveal_modifier();
    // The token list is pruned only when neither the option nor the modifier reveals. The modifier
    // can be replaced by an empty function, which would throw if called, hence the test.
    held = settings::get(settings::option_t::BtlTextVisible) != 0 || (modifier && modifier()) || prune(reveal_tokens());
}

void footer_t::reveal(const std::shared_ptr<const void>& token) {
    prune(reveal_tokens());
    if (token) {
        reveal_tokens().push_back(token);
    }
}

std::vector<std::weak_ptr<const void>>& footer_t::hide_hp_tokens() {
    static std::vector<std::weak_ptr<const void>> tokens;
    return tokens;
}

footer_t::footer_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, const std::uint8_t* reveal_mask,
                   std::int32_t kind)
    : actor_(actor), reveal_mask_(reveal_mask), kind_(kind), always_gauge_(kind >= 6 && kind <= 13),
      number_text_(kind >= 6 && kind <= 11), mask_gated_(kind == 2), input_(input_t::of(core)), core_(&core) {
    // The text slot has a sampler for every kind and follows it. A gauge slot without one keeps
    // its starting value of true, which is how kinds 6 to 13 show their gauge unrevealed.
    text_.slot = {always_gauge_, input_.get(), false};
    hp_slot_ = {always_gauge_, always_gauge_ ? nullptr : input_.get(), false};
    // A party member who comes onto the stage while the party's gauges are hidden has its own hidden with theirs.
    if ((kind == 12 || kind == 13) && prune(hide_hp_tokens())) {
        hp_hidden_ = true;
    }
}

footer_t::~footer_t() = default;

void footer_t::set_text(const wstring_t& text) {
    // Plain text replaces the HP display; a later set_hp() makes a new drawer whose value lands at
    // once.
    hp_drawer_.reset();
    set_text_drawer(text, false, white);
}

void footer_t::set_text_drawer(const wstring_t& text, bool small, gfx::color_t color) {
    text_t* drawer = text_.drawer.get();
    if (!drawer) {
        text_.drawer = std::make_shared<text_t>(text, small, color);
        return;
    }
    if (drawer->text == text.view() && drawer->small == small && drawer->color == color) {
        return;
    }
    drawer->text = text;
    drawer->small = small;
    drawer->color = color;
    drawer->dirty = true;
}

void footer_t::set_hp(const actorinf_t& record, std::int32_t mode, double current, double maximum) {
    // A value nobody has filled in yet keeps what the footer shows, rather than an empty gauge.
    if (record.has(actor_flag_t::text_footer) || std::isnan(current) || std::isnan(maximum)) {
        return;
    }
    // A maximum below 1 counts as 1, which keeps the percentage from dividing by zero.
    const double m = maximum >= 1 ? maximum : 1;
    const double c = current < 1 ? 0 : std::min(current, m);
    // Truncated, so 199 of 200 gives 99, and 1 of 500 gives 0 although the number text reads 1.
    const auto percent = static_cast<std::int32_t>(c * 100 / m);
    const bool alternate = mode == 1;
    if (!hp_drawer_) {
        hp_drawer_ = std::make_shared<hp_t>(alternate);
        hp_drawer_->kind = kind_;
        hp_drawer_->tracker.set(percent, true);
        core_->advancers().insert(hp_drawer_);
    } else {
        if (hp_drawer_->tracker.set(percent, false)) {
            hp_drawer_->dirty = true;
        }
        if (hp_drawer_->alternate != alternate) {
            hp_drawer_->alternate = alternate;
            // rebuild() makes only missing widgets, and an image is chosen when its widget is
            // made, so the old pair has to go first.
            hp_drawer_->clear();
            hp_drawer_->dirty = true;
        }
    }
    if (number_text_) {
        const double upper = std::max(1.0, std::trunc(m));
        constexpr double largest_number = std::numeric_limits<std::int32_t>::max();
        // Below 1 reads 0. Otherwise the number is truncated and capped by the maximum and the
        // largest 32-bit value, so the conversion fits.
        const std::int32_t n = c < 1 ? 0 : std::max(1, math::to_int(std::min({std::trunc(c), upper, largest_number})));
        set_text_drawer(wstring_t(os::format(u"%I32i%s", n, u"")), true, alternate ? alternate_number : white);
    }
}

void footer_t::hide_hp() {
    if ((kind_ != 12 && kind_ != 13) || hp_hidden_) {
        return;
    }
    // transform() takes this back on its next pass unless hide_hp_tokens() holds a live token. The
    // drawer stays and its tracker goes on easing, so the gauge returns at its current value.
    hp_hidden_ = true;
    if (hp_drawer_) {
        hp_drawer_->clear();
    }
}

bool footer_t::update_slot(slot_t& slot, drawer_t* drawer) {
    bool refresh = false;
    if (slot.sampler && slot.sampler->held != slot.shown) {
        slot.shown = slot.sampler->held;
        refresh = true;
    } else if (mask_gated_ && mask_bit5() != slot.mask_bit) {
        refresh = true;
    }
    if (refresh) {
        slot.mask_bit = mask_bit5();
        if (drawer) {
            drawer->dirty = true;
        }
    }
    // The slot is up to date even without a drawer, and a new drawer starts dirty, so its first
    // pass builds from the right state.
    if (!drawer) {
        return false;
    }
    if (drawer->dirty) {
        drawer->dirty = false;
        // Kind 2 needs both the slot shown and bit 0x20 in its mask. Passing 0 makes rebuild()
        // drop the widgets.
        const bool visible = slot.shown && (!mask_gated_ || mask_bit5());
        drawer->rebuild(*this, visible ? kind_ : 0);
    }
    return drawer->has_widget();
}

void footer_t::transform(const draw::draw_param_t& param) {
    if (hp_hidden_ && !prune(hide_hp_tokens())) {
        hp_hidden_ = false;
        if (hp_drawer_) {
            hp_drawer_->dirty = true;
        }
    }
    const bool gauge = update_slot(hp_slot_, hp_hidden_ ? nullptr : hp_drawer_.get());
    const bool text = update_slot(text_.slot, text_.drawer.get());
    if (gauge || text) {
        place();
    }
    has_children_t::transform(param);
}

void footer_t::place() {
    const std::shared_ptr<actor_t> actor = actor_.lock();
    if (!actor) {
        if (hp_drawer_) {
            hp_drawer_->clear();
        }
        if (text_.drawer) {
            text_.drawer->clear();
        }
        return;
    }
    const puppet::implement_t& body = actor->body_implementation();
    // Uses a fixed height, not the body's own, so the footer stays on the ground when the unit
    // rises.
    const math::vec3_t ground{body.position.x, 0.05f, body.position.z};
    const math::vec4_t moved = math::transform(ground, D3D_App().view_data.world_to_screen);
    const float depth = moved.z / moved.w;
    // Written as negations so that NaN hides the footer too. The test of w is needed because a
    // negative z over a negative w gives a positive depth.
    if (!(depth > 0 && depth < 1) || !(moved.w > 0)) {
        alpha = 0;
        return;
    }
    set_order(layer + (actor->footer_layer() != 0 ? 1 : 0), depth);
    const auto x = static_cast<std::int32_t>(round_half_even(moved.x / moved.w));
    const auto y = static_cast<std::int32_t>(round_half_even(moved.y / moved.w));
    if (x != last_x_ || y != last_y_) {
        last_x_ = x;
        last_y_ = y;
        const settings::screen_t& screen = settings::screen();
        const float g = display_scale();
        // In screen pixels, as it is added before the division by g: 10 down for kinds 6 to 13, 4
        // up for the others.
        const float d = always_gauge_ ? 10.0f : -4.0f;
        bone = math::matrix_t::translation({(static_cast<float>(x) - static_cast<float>(screen.view.left)) / g,
                                            (static_cast<float>(y) + d - static_cast<float>(screen.view.top)) / g, 0});
    }
    alpha = body.opacity();
}

bool footer_t::text_t::rebuild(footer_t& footer, std::int32_t k) {
    if (k == 0) {
        clear();
        return false;
    }
    bool made = false;
    if (!widget) {
        const float g = display_scale();
        const float s = small ? 3.0f : 0.0f;
        // Small text sits 3.75 down at display scale 1 and 3.75 - 3.25 = 0.5 down at 2. The white
        // given here is replaced by the colour check below in the same call.
        widget = std::make_shared<widget::font_text_t>(small ? 12 : 15,
                                                       math::vec2_t{0, s * 125 / 100 - (g - 1) * 3.25f}, white, 1);
        widget->set_outline(widget::outline_mode_t::thin);
        widget->set_align({widget::align_t::centre, widget::align_t::start});
        widget->set_order(text_order);
        footer.insert(widget);
        made = true;
    }
    if (!(widget->text() == text.view())) {
        widget->set_text(text);
    }
    if (widget->color() != color) {
        widget->set_color(color);
    }
    return made;
}

void footer_t::hp_t::clear() {
    frame.reset();
    gauge.reset();
}

bool footer_t::hp_t::rebuild(footer_t& footer, std::int32_t k) {
    if (k == 0) {
        clear();
        return false;
    }
    bool made = false;
    const float g = display_scale();
    const auto [frame_image, gauge_image] = footer_images(k, alternate);
    if (!frame) {
        frame = std::make_shared<widget::image_box_t>(frame_image, math::vec2_t{0, (g - 1) * 3.25f}, 1, 1);
        frame->set_order(image_order);
        footer.insert(frame);
        made = true;
    }
    if (!gauge) {
        gauge = std::make_shared<widget::image_gauge_t>(gauge_image, widget::directional_t::right,
                                                        math::vec2_t{0, (g - 1) * 3.25f}, 1, 1);
        gauge->set_range(0, 100);
        gauge->set_order(gauge_order);
        footer.insert(gauge);
        made = true;
    }
    // The eased value, not the target, cut to the same whole number that step() compares.
    const double value = std::trunc(tracker.shown());
    if (gauge->value() != value) {
        gauge->set_value(value);
    }
    return made;
}

void footer_t::hp_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (tracker.step(state.step)) {
        dirty = true;
    }
}

} // namespace velmora::Interface
