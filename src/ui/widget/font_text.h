#pragma once

#include "core/draw/node.h"
#include "device/text/markup.h"
#include "foundation/strings/counted_string.h"
#include "platform/os/format.h"
#include "ui/widget/base.h"
#include "ui/widget/outline.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class D3DFont;
struct D3DCellTexture;

namespace velmora::widget {

/// A text, with the tags of device/text/markup.h. Its font follows the vertical scale of its parents, so it stays
/// sharp; it never turns.
class font_text_t : public draw::node_t,
                    public writable_position_t<font_text_t>,
                    public writable_align_t<font_text_t>,
                    public writable_color_t<font_text_t> {
public:
    enum class face_t : std::int32_t {
        proportional,
        monospace,
        traditional,
        condensed,
        message,
        interface_m,
        interface_p
    };

    static constexpr std::uint32_t default_flags =
        text_flags::measure_icons | text_flags::grey_icons | text_flags::offset_icons;

    /// The size is the font's height before scaling.
    explicit font_text_t(std::int32_t size, math::vec2_t position = {}, gfx::color_t color = 0xffffffff,
                         double alpha = 1);

    [[nodiscard]] const wstring_t& text() const { return text_; }
    font_text_t& set_text(wstring_t text);
    /// A result too long for 4096 units leaves the text empty.
    template <class... Args>
    font_text_t& set_text_format(std::u16string_view format, const Args&... args) {
        constexpr std::size_t capacity = 4096;
        const std::u16string formatted = os::format(format, args...);
        return set_text(formatted.size() < capacity ? formatted : u"");
    }

    font_text_t& set_size(std::int32_t size);
    /// It starts as the regular proportional interface face.
    font_text_t& set_face(face_t face, bool bold = false);
    /// Of the outline's colour only red, green and blue are used, but a transparent one is not drawn.
    font_text_t& set_outline(outline_mode_t mode, gfx::color_t color = 0xff000000);
    /// text_flags.
    [[nodiscard]] std::uint32_t draw_flags() const { return flags_; }
    font_text_t& set_draw_flags(std::uint32_t flags);
    /// See make_user_icon().
    font_text_t& set_user_icons(const std::shared_ptr<D3DCellTexture>& icons);

    // As of the last transform(), in pixels of the screen. The font is null when it cannot be had.
    [[nodiscard]] const std::shared_ptr<D3DFont>& font() const { return font_; }
    [[nodiscard]] math::extent_t extent() const { return extent_; }

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;

private:
    class data_t;

    struct font_key_t {
        std::int32_t pixel_size = 0;
        face_t face = face_t::interface_p;
        bool bold = false;

        friend auto operator<=>(const font_key_t&, const font_key_t&) = default;
    };

    void measure();

    std::shared_ptr<data_t> data_;
    wstring_t text_;
    std::int32_t size_;
    face_t face_ = face_t::interface_p;
    bool bold_ = false;
    outline_mode_t outline_mode_ = outline_mode_t::none;
    gfx::color_t outline_color_ = 0xff000000;
    std::uint32_t flags_ = default_flags;
    std::shared_ptr<D3DCellTexture> user_icons_;

    seen_count_t seen_content_;
    font_key_t font_key_;
    std::shared_ptr<D3DFont> font_;
    outline_t outline_;
    math::extent_t extent_;
    /// From the position to the text's top left corner.
    math::vec2_t offset_;
};

} // namespace velmora::widget
