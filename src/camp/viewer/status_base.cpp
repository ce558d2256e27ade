/*
 * Builds the parts of a status window: a frame sized by the given rectangle, and texts placed in
 * window coordinates. The text makers form a chain that ends in add_text, which creates the
 * widget, enters it in the root and appends it to the caller's list. The higher ones first look up
 * or format the string and then set the horizontal alignment. They return the widget by reference
 * so that a caller can adjust it further.
 */
#include "camp/viewer/status_base.h"

#include "camp/scene/system.h"
#include "core/draw/param.h"
#include "data/text/text_table.h"
#include "ui/widget/font_text.h"
#include "ui/widget/frame_box.h"

namespace velmora::camp {
namespace {

constexpr std::int32_t text_size = 17;
constexpr std::size_t format_capacity = 4096;

} // namespace

base_status_viewer_t::base_status_viewer_t(system_t& scene, const math::rectf_t& rect)
    : base_viewer_t(scene, draw_order), width_(rect.right - rect.left) {
    const float height = rect.bottom - rect.top;
    // One positive side is enough: a rectangle 200 wide and 0 high still gets a frame. Only when
    // neither is positive does the root keep its own matrix.
    if (width_ > 0 || height > 0) {
        root().bone = draw::make_translation_matrix(rect.left, rect.top);
        auto frame = std::make_shared<widget::frame_box_t>(math::rectf_t{0, 0, width_, height});
        root().insert(frame);
        keep(std::move(frame));
    }
}

// The caller's list shares ownership of the widget, so the returned reference must not be used
// after the last owner lets go.
widget::font_text_t& base_status_viewer_t::add_text(viewer_texts_t& texts, math::vec2_t position) {
    auto text = std::make_shared<widget::font_text_t>(text_size, position, 0xFFFFFFFF, 1.0);
    text->set_outline(widget::outline_mode_t::thin);
    root().insert(text);
    texts.push_back(text);
    return *text;
}

widget::font_text_t& base_status_viewer_t::add_string(viewer_texts_t& texts, math::vec2_t position,
                                                      const wstring_t& text) {
    return add_text(texts, position).set_text(text);
}

widget::font_text_t& base_status_viewer_t::add_format(viewer_texts_t& texts, math::vec2_t position,
                                                      std::u16string_view format, os::format_args_t arguments,
                                                      std::int32_t align) {
    const std::u16string formatted = os::vformat(format, arguments);
    // A result of 4096 or more UTF-16 units is replaced by an empty text, not cut; 4095 still
    // passes.
    widget::font_text_t& text = add_string(texts, position, formatted.size() < format_capacity ? formatted : u"");
    text.set_align({align, text.align().vertical});
    return text;
}

// The table's text is itself the format, so its placeholders must match the arguments.
widget::font_text_t& base_status_viewer_t::add_id_format(viewer_texts_t& texts, math::vec2_t position,
                                                         std::int32_t text_id, os::format_args_t arguments,
                                                         std::int32_t align) {
    return add_format(texts, position, bt_text(text_group::general, text_id), arguments, align);
}

widget::font_text_t& base_status_viewer_t::add_label(viewer_texts_t& texts, math::vec2_t position,
                                                     std::int32_t text_id) {
    widget::font_text_t& text = add_string(texts, position, bt_text(text_group::general, text_id));
    text.set_align({widget::align_t::start, text.align().vertical});
    return text;
}

widget::font_text_t& base_status_viewer_t::add_number(viewer_texts_t& texts, math::vec2_t position,
                                                      std::int32_t value) {
    return add_format(texts, position, u"%d", os::make_format_args(value), widget::align_t::end);
}

} // namespace velmora::camp
