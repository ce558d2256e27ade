#pragma once

#include "interface/hud/drawers.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmora::widget {
class image_box_t;
class image_gauge_t;
class image_text_t;
class solid_box_t;
class solid_gauge_t;
} // namespace velmora::widget

// The party's panels in the top-left corner: the player's HP, one HP panel a companion, and the party's DP.
namespace velmora::Interface {

/// One pixel of the device in logical pixels, rounded up: a bar's frame stands this much beyond the bar on every side.
[[nodiscard]] float device_pixel();

/// What an HP panel keeps of the values it was given: the maximum is never below 1, and the HP lies within it.
struct hp_values_t {
    std::int32_t hp;
    std::int32_t maximum;
};
[[nodiscard]] hp_values_t clamp_hp(double hp, double maximum);

/// The bar's colour for an HP shown out of a maximum: low below btConfig 26's share (0 when the cell is missing).
[[nodiscard]] gfx::color_t hp_bar_color(const hp_gauge_layout_t& layout, std::int32_t shown, std::int32_t maximum);

/// The player character's portrait, level, HP numbers and HP bar, at the top.
class pc_drawer_t final : public movable_widgets_drawer_t, public base_hp_drawer_t {
public:
    static const hp_gauge_layout_t layout;
    static constexpr std::int32_t frame = 1100;

    pc_drawer_t(core::core_t& core, std::int32_t actor_id, std::int32_t level, double hp, double maximum, bool visible);
    ~pc_drawer_t() override;

    /// Whether the HP or the maximum changed; then the caller calls refresh(). The first set shows at once.
    bool set_hp(double hp, double maximum, bool immediate);
    /// Pushes the maximum, the bar's range and colour and the loss alpha into the widgets.
    void refresh();
    void update_loss() override { refresh(); }
    /// A new portrait, when the id differs.
    void set_actor(std::int32_t actor_id);
    void set_level(std::int32_t level);

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] std::int32_t actor_id() const { return actor_id_; }
    [[nodiscard]] std::int32_t level() const { return level_; }
    [[nodiscard]] std::int32_t max_hp() const { return max_hp_; }
    [[nodiscard]] const rolling_count_t& hp() const { return hp_; }
    [[nodiscard]] const widget::solid_gauge_t& bar() const { return *bar_; }
    [[nodiscard]] const widget::image_text_t& current_text() const { return *current_text_; }
    [[nodiscard]] const widget::image_text_t& maximum_text() const { return *maximum_text_; }
    [[nodiscard]] bool has_portrait() const { return portrait_ != nullptr; }

private:
    void show_frame();
    void show_level();
    void show_current();

    std::int32_t actor_id_;
    std::int32_t level_;
    std::shared_ptr<widget::image_box_t> frame_;
    std::shared_ptr<draw::has_children_t> portrait_group_;
    std::shared_ptr<widget::image_box_t> portrait_;
    std::shared_ptr<widget::image_box_t> level_icon_;
    std::shared_ptr<widget::image_text_t> level_text_;
    std::shared_ptr<widget::solid_box_t> bar_frame_;
    std::shared_ptr<widget::image_text_t> maximum_text_;
    std::int32_t max_hp_ = -1;
    std::shared_ptr<widget::solid_gauge_t> bar_;
    std::shared_ptr<widget::image_text_t> current_text_;
    rolling_count_t hp_;
};

/// One companion's portrait, level and HP, in its row under the player's panel.
class vl_drawer_t final : public movable_widgets_drawer_t, public base_hp_drawer_t {
public:
    static const hp_gauge_layout_t layout;
    static constexpr std::int32_t frame = 1109;
    /// Off screen to the left, where a panel comes from and goes to.
    static constexpr float outside_x = -300;

    vl_drawer_t(core::core_t& core, std::int32_t actor_id, std::int32_t level, bool visible, double hp, double maximum);
    ~vl_drawer_t() override;

    /// As the player's; on true the caller calls rebuild(false).
    bool set_hp(double hp, double maximum, bool immediate);
    /// Makes the HP widgets anew when forced or missing, and pushes the values into them.
    void rebuild(bool force);
    void rebuild_label(bool force);
    void rebuild_portrait();
    void update_loss() override { rebuild(false); }
    void set_level(std::int32_t level);
    /// Into a row: y 52 + 26 a row. A panel never placed slides in from the left.
    void place(std::int32_t row, bool immediate);

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] std::int32_t actor_id() const { return actor_id_; }
    [[nodiscard]] std::int32_t level() const { return level_; }
    [[nodiscard]] std::int32_t max_hp() const { return max_hp_; }
    [[nodiscard]] const rolling_count_t& hp() const { return hp_; }
    [[nodiscard]] const widget::solid_gauge_t* bar() const { return bar_.get(); }
    [[nodiscard]] const widget::image_text_t* current_text() const { return current_text_.get(); }
    [[nodiscard]] bool has_portrait() const { return portrait_ != nullptr; }

    bool enabled = true;
    /// Written by the relocation; -1 is none.
    std::int32_t order = -1;
    bool order_flag = false;

private:
    void show_current();

    std::int32_t actor_id_;
    std::int32_t level_;
    std::shared_ptr<draw::has_children_t> frame_group_;
    std::shared_ptr<draw::has_children_t> portrait_group_;
    std::shared_ptr<draw::has_children_t> label_group_;
    std::shared_ptr<draw::has_children_t> hp_group_;
    std::shared_ptr<widget::image_box_t> frame_;
    std::shared_ptr<widget::image_box_t> portrait_;
    std::shared_ptr<widget::image_box_t> level_icon_;
    std::shared_ptr<widget::image_text_t> level_text_;
    std::shared_ptr<widget::image_text_t> maximum_text_;
    std::shared_ptr<widget::image_text_t> current_text_;
    std::shared_ptr<widget::solid_box_t> bar_frame_;
    std::shared_ptr<widget::solid_gauge_t> bar_;
    std::int32_t max_hp_ = -1;
    rolling_count_t hp_;
};

/// The party's DP as up to three stacked bars and a percentage, while companions are present.
class dp_drawer_t final : public movable_widgets_drawer_t, public has_update_loss_t {
public:
    static constexpr math::vec2_t shown_at{0, 50};
    static constexpr math::vec2_t hidden_at{-300, 50};
    static constexpr std::int32_t bars = 3;

    /// With the HUD's loss alpha.
    dp_drawer_t(core::core_t& core, double alpha);
    ~dp_drawer_t() override;

    void set_dp(std::int32_t value, bool immediate);
    void show(bool immediate);
    void hide(bool immediate);
    void refresh();
    void update_loss() override { refresh(); }

    void advance(const inputter::state_t& state) override;

    /// The top bar for a DP value: 0 to 2.
    [[nodiscard]] static std::int32_t top_bar(std::int32_t dp, std::int32_t capacity);

    [[nodiscard]] std::int32_t max_dp() const { return max_dp_; }
    [[nodiscard]] std::int32_t bar_capacity() const { return bar_capacity_; }
    [[nodiscard]] std::int32_t percent_base() const { return percent_base_; }
    [[nodiscard]] const rolling_count_t& dp() const { return dp_; }
    [[nodiscard]] const widget::image_box_t& bar_image(std::int32_t bar) const { return *bars_[bar].image; }
    [[nodiscard]] const widget::image_gauge_t& gauge(std::int32_t bar, std::int32_t third) const {
        return *bars_[bar].gauges[third];
    }
    [[nodiscard]] const widget::image_text_t& percentage() const { return *text_; }
    /// The panel's frame, which the bars stay inside.
    [[nodiscard]] const widget::image_box_t& frame() const { return *backdrop_; }

    /// Below 0 while shown; above 0 counts down to a hide.
    double hide_countdown = 0;

private:
    struct bar_t {
        std::shared_ptr<widget::image_box_t> image;
        std::array<std::shared_ptr<widget::image_gauge_t>, 3> gauges;
    };

    std::int32_t max_dp_;
    std::int32_t bar_capacity_;
    std::int32_t percent_base_;
    std::shared_ptr<widget::image_box_t> backdrop_;
    std::array<bar_t, bars> bars_;
    std::shared_ptr<widget::image_text_t> text_;
    rolling_count_t dp_;
};

} // namespace velmora::Interface
