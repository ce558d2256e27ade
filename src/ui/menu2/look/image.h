#pragma once

#include "device/d3d/texture.h"
#include "ui/menu2/look/appearance.h"
#include "ui/menu2/look/quad.h"

#include <optional>

namespace menu2 {

/// A picture, or a part of one, at its own size.
class CImageAppearance : public CAppearance {
public:
    CImageAppearance() = default;

    /// The source is in pixels of the picture; none is all of it. False, and no picture, for an empty texture.
    bool SetTexture(texture_ptr texture, const std::optional<math::rectf_t>& source = {});
    /// Of its top left corner.
    void SetPosition(math::vec2_t position) { change(position_, position); }

    [[nodiscard]] math::rectf_t GetRect(const draw_param_t& param) const;

protected:
    void Prepare() override;
    void Draw(const draw_param_t& param) override;

private:
    texture_ptr texture_;
    math::rectf_t source_;
    math::vec2_t position_;
    screen_quad_t quad_;
};

} // namespace menu2
