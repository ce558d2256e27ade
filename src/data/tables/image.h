#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <string>

/// The images of widgets and icons, and the fonts that are made of them.
namespace velmora {

struct imageinf_t {
    std::int32_t id = 0;
    std::int32_t icon = 0; ///< Its number in the icon sheet of texts.
    // Of the top left corner from the widget's position; unset centres the image.
    float offset_x = 0;
    float offset_y = 0;
    // In texels; an unset right or bottom is the picture's own.
    float left = 0;
    float top = 0;
    float right = fld_unset;
    float bottom = fld_unset;
    std::string file_name; ///< In the thread's code page.

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 64;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.icon);
        field(0x08, self.offset_x);
        field(0x0c, self.offset_y);
        field(0x10, self.left);
        field(0x14, self.top);
        field(0x18, self.right);
        field(0x1c, self.bottom);
        field(0x20, self.file_name, 32);
    }
};

inline constinit fld_t<imageinf_t> image_table{u"btImage"};

[[nodiscard]] inline const imageinf_t* find_imageinf(std::int32_t id) {
    return image_table.find(id);
}

/// A glyph of an image font or, with kerning_index, a kerning pair.
struct char_slot_t {
    struct glyph_t {
        std::int32_t image_id = 0;
        float offset_x = 0;
        float advance = 0;
        float width = 0;

        static constexpr std::size_t fld_size = 16;
        static void fld_fields(auto& self, auto&& field) {
            field(0x00, self.image_id);
            field(0x04, self.offset_x);
            field(0x08, self.advance);
            field(0x0c, self.width);
        }
    };

    /// A pair of two zeros marks an unused slot.
    struct kerning_t {
        std::uint16_t left = 0;
        std::uint16_t right = 0;
        float amount = 0;

        static constexpr std::size_t fld_size = 8;
        static void fld_fields(auto& self, auto&& field) {
            field(0x00, self.left);
            field(0x02, self.right);
            field(0x04, self.amount);
        }
    };

    static constexpr std::int32_t kerning_index = -1;

    std::int32_t index = kerning_index;
    glyph_t glyph;
    kerning_t kerning;

    static constexpr std::size_t fld_size = 20;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.index);
        field.overlay(0x04, self.glyph, self.index != kerning_index);
        field.overlay(0x04, self.kerning, self.index == kerning_index);
    }
};

/// Six slots of a font, which goes on in the further records with its id.
struct charcodeinf_t {
    std::int32_t font_id = 0;
    std::array<char_slot_t, 6> slots{};

    [[nodiscard]] std::int32_t fld_key() const { return font_id; }
    static constexpr std::size_t fld_size = 124;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.font_id);
        field(0x04, self.slots);
    }
};

inline constinit fld_t<charcodeinf_t> char_code_table{u"btChCode"};

} // namespace velmora
