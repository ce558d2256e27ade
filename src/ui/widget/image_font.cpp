/*
 * Copies one font's share of the glyph table into two ordered maps, one of glyphs and one of
 * kerning pairs, and answers lookups from them.
 */
#include "ui/widget/image_font.h"

namespace velmora::widget {

std::shared_ptr<const image_font_t> image_font_t::get(std::int32_t font_id) {
    // Weak pointers let a font go with its last user; the next get() for that id then builds it
    // anew.
    static std::map<std::int32_t, std::weak_ptr<const image_font_t>> in_use;
    std::shared_ptr<const image_font_t> font = in_use[font_id].lock();
    if (!font) {
        in_use[font_id] = font = std::make_shared<const image_font_t>(font_id);
    }
    return font;
}

image_font_t::image_font_t(std::int32_t font_id) {
    for (const charcodeinf_t& record : char_code_table.equal_range(font_id)) {
        for (const auto& [index, glyph, pair] : record.slots) {
            if (index >= 0) {
                glyphs_[static_cast<std::uint32_t>(index)] = glyph;
            } else if (index == char_slot_t::kerning_index && (pair.left != 0 || pair.right != 0)) {
                kerning_[{pair.left, pair.right}] = pair.amount;
            }
        }
    }
}

std::optional<image_font_t::glyph_t> image_font_t::glyph(std::uint32_t index) const {
    // With glyphs 0 and 5 stored, asking for 3 lands on 5 and gives zeros, while 6 finds nothing
    // and gives nullopt.
    const auto found = glyphs_.lower_bound(index);
    if (found == glyphs_.end()) {
        return std::nullopt;
    }
    return found->first == index ? found->second : glyph_t{};
}

float image_font_t::kerning(std::uint32_t left, std::uint32_t right) const {
    const auto found = kerning_.find({left, right});
    return found != kerning_.end() ? found->second : 0;
}

} // namespace velmora::widget
