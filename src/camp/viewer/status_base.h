#pragma once

#include "camp/viewer/base_viewer.h"
#include "foundation/strings/counted_string.h"
#include "platform/math/geometry.h"
#include "platform/os/format.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora::widget {
class font_text_t;
}

namespace velmora::camp {

using viewer_texts_t = std::vector<std::shared_ptr<widget::font_text_t>>;

/// The framed window that the status and money viewers share, with its text makers. A rectangle of no size gives a
/// viewer without frame at the screen's origin.
class base_status_viewer_t : public base_viewer_t {
public:
    static constexpr std::int32_t draw_order = 0x7FFF8013;

    [[nodiscard]] float width() const { return width_; }

    // Each makes a text in the root and appends it to the texts. Formats are checked against their arguments.
    widget::font_text_t& add_text(viewer_texts_t& texts, math::vec2_t position);
    widget::font_text_t& add_string(viewer_texts_t& texts, math::vec2_t position, const wstring_t& text);
    widget::font_text_t& add_format(viewer_texts_t& texts, math::vec2_t position, std::u16string_view format,
                                    os::format_args_t arguments, std::int32_t align = 0);
    /// A general text as the format.
    widget::font_text_t& add_id_format(viewer_texts_t& texts, math::vec2_t position, std::int32_t text_id,
                                       os::format_args_t arguments, std::int32_t align = 0);
    widget::font_text_t& add_label(viewer_texts_t& texts, math::vec2_t position, std::int32_t text_id);
    widget::font_text_t& add_number(viewer_texts_t& texts, math::vec2_t position, std::int32_t value);

protected:
    base_status_viewer_t(system_t& scene, const math::rectf_t& rect);

private:
    float width_;
};

} // namespace velmora::camp
