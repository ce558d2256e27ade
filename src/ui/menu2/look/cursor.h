#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/states.h"
#include "ui/menu2/look/appearance.h"
#include "ui/menu2/root/advancable.h"

#include <array>

namespace menu2 {

/// How a menu stands among the others. It indexes the colours of cursors and items.
enum class draw_state_t { active, in_front_group, behind };

/// The mark on a menu's current cell. Whoever changes one of its fields calls Restart().
class CCursorAppearance : public CAppearance {
public:
    virtual void SetSize(math::vec2_t size) { change(size_, size); }
    [[nodiscard]] math::vec2_t size() const { return size_; }
    /// Starts its animation afresh.
    virtual void Restart() {}

    /// It spans all the rows of the menu.
    bool full_width = false;
    /// Its animation stands still.
    bool freeze = false;
    draw_state_t state = draw_state_t::active;
    /// The cursor's row (x) and item (y).
    math::point_t cell{-1, -1};

protected:
    explicit CCursorAppearance(math::vec2_t size) : size_(size) {}

private:
    math::vec2_t size_;
};

/// A pulsing bar of light.
class CStandardCursorAppearance : public CCursorAppearance, public CAdvancable {
public:
    explicit CStandardCursorAppearance(math::vec2_t size = {}) : CCursorAppearance(size) {}

    void Restart() override;
    void Advance(double seconds) override { time_ += seconds; }

    /// By draw state.
    std::array<gfx::color_t, 3> colors{0xff0000a0, 0x000000a0, 0x000000a0};
    D3DBLEND destination_blend = D3DBLEND_ONE;

protected:
    void Prepare() override;
    void Draw(const draw_param_t& param) override;

    /// The edges of the bar. A derived look may move them.
    math::rectf_t bar_;

private:
    [[nodiscard]] gfx::color_t state_color() const { return colors.at(static_cast<std::size_t>(state)); }

    double time_ = 0;
    /// What it was last drawn in, or restarted with.
    gfx::color_t color_ = colors[0];
};

} // namespace menu2
