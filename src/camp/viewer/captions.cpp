/*
 * Shows short rows of text over a fading band and keeps a stack of caption lists, of which only
 * the top one is drawn. Each list is tied to an owner held weakly, so a caller removes its caption
 * by dropping the owner. Pushing lays the widgets out at once, and advance does so again when
 * expired entries leave the top. An empty stack makes layout end the band, after which
 * shared_captions makes a new one on the next request.
 */
#include "camp/viewer/captions.h"

#include "camp/scene/layout.h"
#include "camp/scene/system.h"
#include "core/draw/param.h"
#include "core/node/state.h"
#include "device/text/markup.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/image.h"

#include <cmath>

namespace velmora::camp {
namespace {

constexpr float root_x = 1280;
constexpr float root_y = 60;
const float row_pitch = camp_layout().caption_spacing;
constexpr float first_cell_end = -55;
constexpr std::int32_t text_size = 17;
constexpr std::int32_t icon_entry = 1013;
constexpr gfx::color_t band_body = 0xA0000000;
constexpr gfx::color_t band_edge = 0x00000000;
constexpr float band_fade = 179.2F;

float rounded(double value) {
    return static_cast<float>(std::nearbyint(value));
}

} // namespace

captions_t::captions_t(system_t& scene)
    : scene_(shared_from(&scene)), root_(std::make_shared<draw::has_children_t>(draw_order)) {
    root_->bone = draw::make_translation_matrix(root_x, root_y);
    // The object hands out shared pointers to itself while still being built, which relies on its
    // creation through pre_shared::make.
    scene.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    scene.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
    scene.drawers().insert(root_);
}

captions_t::~captions_t() = default;

void captions_t::push(const wstring_t& text, const std::shared_ptr<void>& owner, bool replace) {
    // The width of 1 has no visible effect: a right-aligned cell is placed before its width is
    // subtracted, and no further cell follows.
    push(caption_list_t{{0, {{text, 1, 1}}}}, owner, replace);
}

void captions_t::push(const caption_list_t& list, const std::shared_ptr<void>& owner, bool replace) {
    push(caption_list_t(list), owner, replace);
}

void captions_t::push(caption_list_t&& list, const std::shared_ptr<void>& owner, bool replace) {
    if (replace) {
        stack_.clear();
    } else {
        pop_expired();
    }
    stack_.push_back({std::move(list), owner});
    layout();
}

void captions_t::pop_expired() {
    // Only the top is tested. An expired entry below a live one stays, unseen, until it reaches
    // the top.
    while (!stack_.empty() && stack_.back().owner.expired()) {
        stack_.pop_back();
    }
}

void captions_t::layout() {
    std::vector<std::shared_ptr<widget::font_text_t>> old = std::move(texts_);
    texts_.clear();
    pop_expired();
    if (stack_.empty()) {
        band_.reset();
        // Set before the release so that shared_captions no longer returns this band. The scene is
        // handed a reference first, because suicide may give up others while this method is still
        // running.
        ended_ = true;
        old.clear();
        if (const auto scene = scene_.lock()) {
            scene->defer_release(shared_from_this());
        }
        suicide();
        return;
    }
    const caption_list_t& list = stack_.back().list;
    const std::int32_t rows = list.empty() ? 1 : list.rbegin()->first + 1;
    // The box depends only on the row count. One row gives h 0, a first baseline at 0 and edges at
    // -22 and 7; more rows spread evenly above and below the root.
    if (rows != rows_) {
        rows_ = rows;
        const double h = (rows - 1) * row_pitch;
        top_ = static_cast<float>(-h / 2);
        auto band = std::make_shared<widget::gradation_box_t>(
            math::rectf_t{-448, rounded(-22.1 - h / 2), 0, rounded(h / 2 + 6.8)}, widget::directional_t::left,
            band_body, band_edge, 1.0, band_fade);
        root_->insert(band);
        band_ = std::move(band);
    }
    const auto icons = widget::make_user_icon(icon_entry);
    std::int32_t n = 0;
    for (const auto& [row, cells] : list) {
        const float y = top_ + static_cast<float>(row_pitch * n++);
        float x = first_cell_end;
        // Cells are placed from the right edge leftwards. With widths 50 (left) and 100 (right),
        // the second is anchored at -55 and moves x to -155, then the first is anchored at -205.
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
            const auto width = static_cast<float>(cell->width);
            float at = x;
            if (cell->align < 0) {
                x -= width;
                at = x;
            } else if (cell->align == 0) {
                x -= width / 2;
                at = x;
                x -= width / 2;
            } else {
                x -= width;
            }
            auto text = std::make_shared<widget::font_text_t>(text_size, math::vec2_t{at, y}, 0xFFFFFFFF, 1.0);
            text->set_outline(widget::outline_mode_t::thin);
            text->set_align({cell->align, widget::align_t::baseline});
            text->set_text(cell->text);
            if (icons) {
                text->set_user_icons(icons);
            }
            text->set_draw_flags(text->draw_flags() | text_flags::grey_icons);
            root_->insert(text);
            texts_.push_back(std::move(text));
        }
    }
}

void captions_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    const std::size_t before = stack_.size();
    pop_expired();
    if (stack_.size() != before) {
        layout();
    }
}

std::shared_ptr<captions_t> shared_captions() {
    static std::weak_ptr<captions_t> remembered;
    // A screen that replaced one whose frame has not ended yet makes a band of its own.
    const auto scene = current_camp();
    // The scene is compared too, since an older screen's band may still be alive. The static
    // pointer is weak and keeps no band alive itself.
    if (auto band = remembered.lock(); band && !band->ended() && band->shown_in(scene.get())) {
        return band;
    }
    if (!scene) {
        remembered.reset();
        return nullptr;
    }
    auto band = pre_shared::make<captions_t>(*scene);
    remembered = band;
    return band;
}

bool push_camp_caption(std::u16string_view text, const std::shared_ptr<void>& owner, bool replace) {
    const auto band = shared_captions();
    if (!band) {
        return false;
    }
    band->push(wstring_t(text), owner, replace);
    return true;
}

} // namespace velmora::camp
