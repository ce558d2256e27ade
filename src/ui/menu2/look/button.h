/*
 * Gives arrow buttons their look: the owner sets the state, tests points against the area, and
 * Show draws the picture of that state.
 */
#pragma once

#include "ui/menu2/look/appearance.h"
#include "ui/menu2/look/image.h"

#include <array>

namespace menu2 {

// The values serve as indices, as in chrome_input, so their order matters.
enum class arrow_t { up, left, down, right };

class CButtonAppearance : public CAppearance {
public:
    enum class state_t { normal, pressed, raised };

    [[nodiscard]] virtual math::rectf_t GetRect(const draw_param_t& param) const = 0;
    [[nodiscard]] virtual bool HitTest(math::vec2_t point, const draw_param_t& param) const {
        return GetRect(param).contains(point);
    }

    // It is read at drawing time, so changing it needs no Prepare.
    state_t state = state_t::normal;
};

/// An arrow, centred on where it is drawn. Without its picture it has no area.
class CStandardButtonAppearance : public CButtonAppearance {
public:
    explicit CStandardButtonAppearance(arrow_t arrow);

    // The normal picture gives the area in every state, so the nudge of a pressed one does not
    // move it.
    [[nodiscard]] math::rectf_t GetRect(const draw_param_t& param) const override { return images_[0].GetRect(param); }

protected:
    void Prepare() override {}
    void Draw(const draw_param_t& param) override { images_.at(static_cast<std::size_t>(state)).Show(param); }

private:
    /// By state.
    std::array<CImageAppearance, 3> images_;
};

} // namespace menu2
