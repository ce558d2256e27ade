#pragma once

#include "core/draw/tree.h"
#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/graphics/color.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace velmora::core {
class core_t;
}

/// What the HUD's numeric panels share: a group of widgets under one draw node, a group that slides, the dimming by
/// the loss overlay, and the number that rolls towards its value. Positions are in the 1280 x 720 logical screen.
namespace velmora::Interface {

/// A number on screen that rolls towards the value it was given.
class rolling_count_t {
public:
    /// Whether the integer on screen changed: a first set shows the value at once; an immediate one lands at the next
    /// step as well; any other starts a roll.
    bool set(std::int32_t value, bool immediate);
    /// One frame of the roll, by the frame's effective seconds. Whether the integer on screen changed.
    bool step(double seconds);

    [[nodiscard]] std::int32_t target() const { return target_; }
    /// What a panel shows; INT_MIN before the first set.
    [[nodiscard]] std::int32_t shown() const;
    [[nodiscard]] double shown_exact() const { return shown_; }
    [[nodiscard]] bool moving() const { return moving_; }

private:
    std::int32_t target_ = 0;
    double shown_ = std::numeric_limits<double>::quiet_NaN();
    bool moving_ = false;
};

/// A group of widgets drawn by the scene at a fixed priority. The panel keeps its widgets in its own members; the group
/// draws them in the order they were inserted.
class widgets_drawer_t : public draw::has_children_t, public pre_shared::enable_pre_shared_from_this<widgets_drawer_t> {
public:
    widgets_drawer_t(core::core_t& core, std::int32_t priority);
};

/// A panel that rests at a position, slides to a new one in whole pixels, and may leave the scene when it arrives.
class movable_widgets_drawer_t : public widgets_drawer_t, public advancer::node_t, public suicider::node_t {
public:
    static constexpr std::int32_t priority = 2147450894;

    movable_widgets_drawer_t(core::core_t& core, math::vec2_t start);

    void move_to(math::vec2_t target, bool immediate, bool remove_on_arrival);
    void advance(const inputter::state_t& state) override;

    /// Where it rests, or where the slide under way is going.
    [[nodiscard]] math::vec2_t position() const { return position_; }
    [[nodiscard]] bool sliding() const { return slide_.has_value(); }

private:
    struct slide_t {
        double x, y;
        double target_x, target_y;
        bool remove_on_arrival;
    };

    void place(float x, float y);

    math::vec2_t position_;
    std::optional<slide_t> slide_;
};

/// A panel that the loss overlay dims: it gives `alpha` to its values, bars and their frames, and pushes its whole
/// state into its widgets again on update_loss(). Frames, portraits and levels stay opaque.
class has_update_loss_t {
public:
    virtual void update_loss() = 0;

    /// The same as `alpha`, for panels whose draw group has an opacity of that name as well.
    [[nodiscard]] double loss_alpha() const { return alpha; }

    double alpha = 1;

protected:
    has_update_loss_t() = default;
    explicit has_update_loss_t(double start_alpha) : alpha(start_alpha) {}
    ~has_update_loss_t() = default;
};

/// Where an HP panel puts its widgets: fixed for each kind of panel.
struct hp_gauge_layout_t {
    /// Image fonts and the image table's ids.
    std::int32_t label_font;
    std::int32_t label_icon;
    math::vec2_t label_text_position;
    math::vec2_t label_icon_position;
    std::int32_t current_font;
    std::int32_t maximum_font;
    /// Of both numbers.
    math::vec2_t number_position;
    math::vec2_t bar_top_left;
    math::vec2_t bar_bottom_right;
    gfx::color_t bar_color;
    /// Below the low share of the maximum.
    gfx::color_t bar_low_color;
};

/// What the player's and the companions' HP panels share: their frame picture and their layout.
class base_hp_drawer_t : public has_update_loss_t {
protected:
    base_hp_drawer_t(std::int32_t frame_image, const hp_gauge_layout_t& layout)
        : frame_image_(frame_image), layout_(&layout) {}
    ~base_hp_drawer_t() = default;

    [[nodiscard]] std::int32_t frame_image() const { return frame_image_; }
    [[nodiscard]] const hp_gauge_layout_t& layout() const { return *layout_; }

private:
    std::int32_t frame_image_;
    const hp_gauge_layout_t* layout_;
};

} // namespace velmora::Interface
