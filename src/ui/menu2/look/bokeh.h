#pragma once

#include "platform/math/geometry.h"

#include <memory>

namespace menu2 {

/// Blurs and darkens what is on the screen already, so that a panel drawn over it stands out. All of them share one
/// capture texture, which lasts while any of them does.
class bokeh_t {
public:
    bokeh_t();
    bokeh_t(const bokeh_t&) = delete;
    bokeh_t& operator=(const bokeh_t&) = delete;

    /// The area is in pixels of the back buffer. False when nothing was drawn.
    bool Draw(const math::rect_t& area, float alpha);

private:
    class shared_t;

    std::shared_ptr<shared_t> shared_;
};

using bokeh_ptr = std::shared_ptr<bokeh_t>;

/// Draws with the holder's bokeh, which is made on the first call.
bool draw_bokeh(bokeh_ptr& holder, const math::rect_t& area, float alpha = 1);

} // namespace menu2
