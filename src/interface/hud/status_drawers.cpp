/*
 * Builds each panel from a frame and a number that start at alpha 0 and are shown at once only if
 * asked for; an MP or TP panel can also appear with a later change of value. New MP and TP values
 * go to a rolling count, and running ticks copy its shown figure to the number when its step
 * returns true. The floor stays as constructed. An MP flash is a node of its own that refers to
 * its panel weakly, so either may go first.
 */
#include "interface/hud/status_drawers.h"

#include "core/scene/core.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

constexpr std::int32_t mp_font = 11;
constexpr math::vec2_t mp_number_position{82, 23};
constexpr std::int32_t tp_font = 5;
constexpr std::int32_t floor_font = 6;
/// Right-aligned, 38 left of the screen's right edge.
constexpr math::vec2_t corner_number_position{-38, 24};
constexpr double flash_seconds = 0.75;

widget::align_t align(std::int32_t horizontal) {
    return {horizontal, widget::align_t::baseline};
}

// A plain cast would turn -1 into 4294967295, so negative values become 0.
std::uint32_t as_number(std::int32_t value) {
    return static_cast<std::uint32_t>(std::max(value, 0));
}

/// A pip that swells and fades, and takes its picture out of the panel when it is done.
class flasher_t final : public advancer::node_t, public suicider::node_t {
public:
    flasher_t(std::weak_ptr<mp_drawer_t> panel, std::shared_ptr<widget::image_box_t> image)
        : panel_(std::move(panel)), image_(std::move(image)) {}
    // Done in the destructor, so the picture leaves the panel whether the flash ran out or the
    // node was dropped early. The lock fails once the panel itself is gone.
    ~flasher_t() override {
        if (const auto panel = panel_.lock()) {
            panel->remove(*image_);
        }
    }

    void advance(const inputter::state_t& state) override {
        if (!state.runs) {
            return;
        }
        elapsed_ += state.step;
        if (elapsed_ < flash_seconds) {
            // The square root makes the change fastest at the beginning: after a quarter of the
            // time, 0.1875 s, k is already 0.5, giving scale 2.5 and alpha 0.5. The scale nears 4
            // at the end.
            const double k = std::sqrt(elapsed_ / flash_seconds);
            image_->set_scale(static_cast<float>(1 + 3 * k)).set_alpha(1 - k);
        } else if (adopted()) {
            suicide();
        }
    }

private:
    std::weak_ptr<mp_drawer_t> panel_;
    std::shared_ptr<widget::image_box_t> image_;
    double elapsed_ = 0;
};

} // namespace

// MP

mp_drawer_t::mp_drawer_t(core::core_t& core, std::int32_t current, std::int32_t maximum, bool visible)
    : widgets_drawer_t(core, priority), current_(std::clamp(current, 0, std::max(maximum, 0))),
      maximum_(std::max(maximum, 0)) {
    frame_ = std::make_shared<widget::image_box_t>(frame, math::vec2_t{0, 0}, 0.0, 1.0F);
    number_ = std::make_shared<widget::image_text_t>(mp_font, mp_number_position, 0.0, 1.0F);
    number_->set_align(align(widget::align_t::centre));
    static_cast<void>(mp_.set(current_, true));
    insert(frame_);
    insert(number_);
    bone = draw::make_translation_matrix(origin);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    // A panel built invisible has no pips at all until set_mp brings a change.
    if (visible) {
        number_->set_number(as_number(mp_.shown()));
        rebuild();
    }
}

mp_drawer_t::~mp_drawer_t() = default;

math::vec2_t mp_drawer_t::pip_position(std::int32_t pip) {
    // Each pair of pips takes 22 across: pip 0 is at (109, 9), pip 1 at (120, 21), pip 2 at (131,
    // 9) and pip 5 at (164, 21).
    return {static_cast<float>(109 + 22 * (pip / 2) + 11 * (pip % 2)), static_cast<float>(9 + 12 * (pip % 2))};
}

void mp_drawer_t::set_mp(std::int32_t current, std::int32_t maximum, bool immediate) {
    // Raised to 0 first, so clamp never gets an upper bound below its lower one: 3 of -5 becomes 0
    // of 0.
    const std::int32_t top = std::max(maximum, 0);
    const std::int32_t value = std::clamp(current, 0, top);
    // Must be read before the members are overwritten. A new maximum counts as well, since it
    // alters the number of pips.
    const bool changed = value != current_ || top != maximum_;
    current_ = value;
    maximum_ = top;
    // The count is told even when nothing changed, so `immediate` still reaches it.
    static_cast<void>(mp_.set(current_, immediate));
    if (changed) {
        rebuild();
    }
}

void mp_drawer_t::rebuild() {
    ++rebuilds_;
    frame_->set_alpha(1.0);
    // The panel was given each pip too, so the old ones have to be removed from it before pips_
    // forgets them.
    for (const auto& pip : pips_) {
        remove(*pip);
    }
    pips_.clear();
    const std::int32_t count = std::min(maximum_, most_pips);
    for (std::int32_t i = 0; i < count; ++i) {
        // 3 of 5 gives pips 0 to 2 full and 3 and 4 empty; 25 of 30 gives 20 full ones.
        auto pip = std::make_shared<widget::image_box_t>(i < current_ ? full_pip : empty_pip, pip_position(i),
                                                         loss_alpha(), 1.0F);
        insert(pip);
        pips_.push_back(std::move(pip));
    }
    number_->set_alpha(loss_alpha());
}

// The picture is not put into pips_, so a rebuild during the flash leaves it alone and only the
// flasher takes it out.
void mp_drawer_t::flash(core::core_t& core, std::int32_t pip) {
    auto image = std::make_shared<widget::image_box_t>(full_pip, pip_position(pip), 1.0, 1.0F);
    insert(image);
    const auto flasher = std::make_shared<flasher_t>(std::weak_ptr<mp_drawer_t>(shared_from(this)), std::move(image));
    core.advancers().insert(flasher);
    core.suiciders().adopt(flasher);
}

// Only alphas change here; unlike rebuild, it keeps the pips and leaves the frame as it is.
void mp_drawer_t::update_loss() {
    for (const auto& pip : pips_) {
        pip->set_alpha(loss_alpha());
    }
    number_->set_alpha(loss_alpha());
}

void mp_drawer_t::advance(const inputter::state_t& state) {
    if (state.runs && mp_.step(state.step)) {
        number_->set_number(as_number(mp_.shown()));
    }
}

// TP

tp_drawer_t::tp_drawer_t(core::core_t& core, std::int32_t current, std::int32_t maximum, bool visible)
    : widgets_drawer_t(core, priority) {
    frame_ = std::make_shared<widget::image_box_t>(frame, math::vec2_t{0, 0}, 0.0, 1.0F);
    number_ = std::make_shared<widget::image_text_t>(tp_font, corner_number_position, 0.0, 1.0F);
    number_->set_align(align(widget::align_t::end));
    static_cast<void>(tp_.set(std::clamp(current, 0, std::max(maximum, 0)), false));
    insert(frame_);
    insert(number_);
    bone = draw::make_translation_matrix(origin);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    if (visible) {
        number_->set_number(as_number(tp_.shown()));
        refresh();
    }
}

tp_drawer_t::~tp_drawer_t() = default;

void tp_drawer_t::set_tp(std::int32_t current, std::int32_t maximum) {
    const std::int32_t value = std::clamp(current, 0, std::max(maximum, 0));
    // Compared with the target, as the shown figure may lag behind it, and before set replaces it.
    // The maximum only limits the value: raising it alone refreshes nothing.
    const bool changed = value != tp_.target();
    static_cast<void>(tp_.set(value, false));
    if (changed) {
        refresh();
    }
}

// Also serves as update_loss, so a loss update makes the frame visible even on a panel built
// invisible.
void tp_drawer_t::refresh() {
    ++refreshes_;
    frame_->set_alpha(1.0);
    number_->set_alpha(loss_alpha());
}

void tp_drawer_t::advance(const inputter::state_t& state) {
    if (state.runs && tp_.step(state.step)) {
        number_->set_number(as_number(tp_.shown()));
    }
}

// The floor

floor_drawer_t::floor_drawer_t(core::core_t& core, std::int32_t floor, bool visible)
    : widgets_drawer_t(core, priority), floor_(floor) {
    frame_ = std::make_shared<widget::image_box_t>(frame, math::vec2_t{0, 0}, 0.0, 1.0F);
    number_ = std::make_shared<widget::image_text_t>(floor_font, corner_number_position, 0.0, 1.0F);
    number_->set_align(align(widget::align_t::end));
    insert(frame_);
    insert(number_);
    bone = draw::make_translation_matrix(origin);
    if (visible) {
        frame_->set_alpha(1.0);
        // Only the drawn number is limited: a floor of -1 shows as 0 while floor() still returns
        // -1.
        number_->set_number(as_number(floor_)).set_alpha(1.0);
    }
}

floor_drawer_t::~floor_drawer_t() = default;

} // namespace velmora::Interface
