/*
 * Keeps a stack of caption requests and shows the newest one whose holder still lives. push() adds
 * a request and displays it at once, while advance() drives the state from hidden through fading
 * in, shown and fading out, and drops ended requests. All widgets sit in one group whose alpha is
 * the fade. The bands are made on first use and kept, whereas the text lines are released once the
 * caption is hidden.
 */
#include "interface/hud/caption.h"

#include "core/scene/core.h"
#include "device/text/markup.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/image.h"
#include "ui/widget/outline.h"

namespace velmora::Interface {
namespace {

constexpr float wide_half_width = 640;
constexpr float narrow_half_width = 250;
constexpr float band_height = 37;
constexpr gfx::color_t band_body = 0xc8001040;
constexpr gfx::color_t band_edge = 0x00001040;
// Gives 448 for the wide band, the same x as the second line's position, and 175 for the narrow
// one.
constexpr float band_share = 0.7F;
constexpr std::int32_t first_size = 25;
// 18.75, cut to 18 by the cast.
constexpr std::int32_t second_size = static_cast<std::int32_t>(0.75 * first_size);
constexpr math::vec2_t first_position{0, 27.75F};
constexpr math::vec2_t second_position{448, 27.75F};
constexpr std::int32_t second_icons = 1013;
/// Fades take half a second.
constexpr double fade_rate = 2;
constexpr std::uint8_t wide_kind = 1;

} // namespace

// Registers itself with the advancers during construction, so it must already be under shared
// ownership here; the cockpit creates it through pre_shared::make.
caption_drawer_t::caption_drawer_t(core::core_t& core, bool wide)
    : widgets_drawer_t(core, priority), wide_(wide), half_width_(wide ? wide_half_width : narrow_half_width) {
    fade_group_ = std::make_shared<draw::has_children_t>();
    fade_group_->alpha = 0;
    insert(fade_group_);
    bone = draw::make_translation_matrix(origin);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
}

caption_drawer_t::~caption_drawer_t() = default;

void caption_drawer_t::set_fade(double fade) {
    fade_ = fade;
    fade_group_->alpha = fade;
}

void caption_drawer_t::push(const wstring_t& first, const wstring_t& second, std::uint8_t kind,
                            std::weak_ptr<const void> holder) {
    if (first.view().empty() && second.view().empty()) {
        return;
    }
    requests_.push_back({first, second, kind, std::move(holder)});
    // A caption caught while fading out climbs again from its present fade and does not restart at
    // 0.
    if (state_ == hidden || state_ == fading_out) {
        state_ = fading_in;
    }
    show_texts(first, second, kind);
    // At full fade already, the next advance that runs goes straight to shown.
    if (kind == wide_kind) {
        set_fade(1.0);
    }
}

// Only lets go of the holders. The entries stay in the list until advance() finds them at its end.
void caption_drawer_t::drop_text(const wstring_t& first) {
    for (entry_t& request : requests_) {
        if (request.first.view() == first.view() && request.second.view().empty()) {
            request.holder.reset();
        }
    }
}

void caption_drawer_t::show_texts(const wstring_t& first, const wstring_t& second, std::uint8_t kind) {
    if (!left_band_) {
        left_band_ = std::make_shared<widget::gradation_box_t>(math::rectf_t{-half_width_, 0, 0, band_height},
                                                               widget::directional_t::left, band_body, band_edge, 1.0,
                                                               band_share * half_width_);
        fade_group_->insert(left_band_);
    }
    if (!right_band_) {
        right_band_ = std::make_shared<widget::gradation_box_t>(math::rectf_t{0, 0, half_width_, band_height},
                                                                widget::directional_t::right, band_body, band_edge, 1.0,
                                                                band_share * half_width_);
        fade_group_->insert(right_band_);
    }
    if (!lines_[0]) {
        lines_[0] = std::make_shared<widget::font_text_t>(first_size, first_position);
        lines_[0]->set_align({widget::align_t::centre, widget::align_t::baseline});
        fade_group_->insert(lines_[0]);
    }
    lines_[0]->set_outline(widget::outline_mode_t::thin);
    // advance() comes here on each running step while a caption is shown, so the text is set only
    // when it differs.
    if (lines_[0]->text().view() != first.view()) {
        lines_[0]->set_text(first);
    }
    if (wide_) {
        if (!lines_[1]) {
            lines_[1] = std::make_shared<widget::font_text_t>(second_size, second_position);
            lines_[1]->set_align({widget::align_t::end, widget::align_t::baseline});
            lines_[1]->set_outline(widget::outline_mode_t::thin);
            lines_[1]->set_user_icons(widget::make_user_icon(second_icons));
            lines_[1]->set_draw_flags(lines_[1]->draw_flags() | text_flags::grey_icons);
            fade_group_->insert(lines_[1]);
        }
        if (lines_[1]->text().view() != second.view()) {
            lines_[1]->set_text(second);
        }
    } else if (lines_[1]) {
        fade_group_->remove(*lines_[1]);
        lines_[1].reset();
    }
    shown_kind_ = kind;
}

void caption_drawer_t::release_lines() {
    for (auto& line : lines_) {
        if (line) {
            fade_group_->remove(*line);
            line.reset();
        }
    }
}

void caption_drawer_t::advance(const inputter::state_t& state) {
    if (!state.runs || state_ == hidden) {
        return;
    }
    if (state_ == fading_in) {
        // With a step of 0.25 the fade goes from 0 to 0.5 and then to 1, where the state changes.
        const double fade = fade_ + fade_rate * state.step;
        if (fade < 1.0) {
            set_fade(fade);
            return;
        }
        set_fade(1.0);
        state_ = shown;
    }
    if (state_ == shown) {
        // Only the end of the list is cleared. An expired request below a live one waits until
        // that one goes, and an older live request reappears when the newer ones have expired.
        while (!requests_.empty() && requests_.back().holder.expired()) {
            requests_.pop_back();
        }
        if (!requests_.empty()) {
            const entry_t& last = requests_.back();
            show_texts(last.first, last.second, last.kind);
            return;
        }
        state_ = fading_out;
        // A fade of 0 makes the subtraction below end at or under 0, so the wide kind is hidden
        // within this same advance.
        if (shown_kind_ == wide_kind) {
            set_fade(0);
        }
    }
    const double fade = fade_ - fade_rate * state.step;
    if (fade <= 0) {
        set_fade(0);
        state_ = hidden;
        release_lines();
        return;
    }
    set_fade(fade);
}

} // namespace velmora::Interface
