/*
 * Holds one balloon at a time, shown after a delay. request() drops the previous balloon and
 * stores the new text, advance() counts the delay down and then lays the text out, and draw()
 * paints it until release() or another request.
 */
#include "ui/menu2/root/balloon.h"

#include "device/d3d/guards.h"
#include "device/text/text_layout.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "ui/menu2/look/scopes.h"

#include <algorithm>
#include <utility>

namespace menu2 {
namespace {

std::uint32_t tail_flag(balloon_style_t::placement_t placement) {
    switch (placement) {
    case balloon_style_t::placement_t::tail_on_top: return text_layout::tail_on_top;
    case balloon_style_t::placement_t::tail_at_bottom: return text_layout::tail_at_bottom;
    default: return 0;
    }
}

} // namespace

balloon_holder_t::balloon_holder_t() = default;
balloon_holder_t::~balloon_holder_t() = default;

std::uint32_t balloon_holder_t::request(std::u16string text, math::vec2_t anchor, balloon_style_t style) {
    release();
    if (settings::shell().balloon_enable && !text.empty()) {
        // The setting is in milliseconds: 500 becomes 0.5 seconds, and a negative one counts as 0,
        // which makes the balloon due at the next advance().
        request_ = {std::move(text), anchor, style, std::max(settings::shell().balloon_time, 0) / 1000.0};
        // Skips 0 when the counter wraps round.
        last_id_ = std::max(last_id_ + 1, 1u);
    }
    return id();
}

void balloon_holder_t::release() {
    request_.reset();
    shown_.reset();
}

void balloon_holder_t::advance(double seconds) {
    // The condition itself counts down: a delay of 0.5 with steps of 0.2 runs out on the third
    // call.
    if (request_ && (request_->delay -= seconds) <= 0) {
        shown_ = make(*request_);
        // Dropped even when make() returned null, so a failed layout is not tried again every
        // frame.
        request_.reset();
    }
}

std::unique_ptr<CBalloon> balloon_holder_t::make(const request_t& request) {
    const full_size_scope_t full_size;
    font::description_t description = font_set(request.style.face)[0];
    description.font.height = settings::screen().base_font_height;
    const std::uint32_t flags = request.style.slash_breaks_line ? 0u : text_layout::keep_slashes;
    auto balloon = text_layout_create(math::to_int(request.anchor.x + 0.5f), math::to_int(request.anchor.y + 0.5f),
                                      request.text, &description, flags);
    if (balloon) {
        balloon->flags |= tail_flag(request.style.placement) | text_layout::owner_draws;
    }
    return balloon;
}

void balloon_holder_t::draw() {
    if (!shown_) {
        return;
    }
    const DrawStateScope base;
    // Declared after base and so destroyed first, which undoes these changes before base restores
    // the states from outside.
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // This depth is a shared setting, so the old value must go back after the draw.
    const float depth = std::exchange(settings::depth_2d(), 0.0f);
    text_layout_draw(*shown_);
    settings::depth_2d() = depth;
}

} // namespace menu2
