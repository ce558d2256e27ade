/*
 * Supplies the words, font settings and scale of dialogs. The language is read from one shared
 * object at each call, so a change takes effect with the next lookup.
 */
#include "platform/dialog/appearance.h"

#include "platform/window/displays.h"

#include <cstddef>
#include <cstdint>

namespace dialog {
namespace {

// Rows follow language_t and columns word_t; a new value in either needs its entry at the same
// place here.
constexpr std::u16string_view words[][7] = {
    {u"OK", u"Cancel", u"Yes", u"No", u"Font", u"Style", u"AaBbYyZz 0123"},
    {u"OK", u"キャンセル", u"はい", u"いいえ", u"フォント", u"スタイル", u"Aaあぁアァ亜宇"},
    {u"确定", u"取消", u"是", u"否", u"字体", u"字形", u"AaBb 中文字体"},
    {u"確定", u"取消", u"是", u"否", u"字型", u"字型樣式", u"AaBb 中文字型"},
};

// One for each language_t, in the same order.
constexpr std::uint8_t charsets[] = {ANSI_CHARSET, SHIFTJIS_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET};
constexpr int standard_line_height = 16;

std::size_t language_index() {
    return static_cast<std::size_t>(appearance().language);
}

} // namespace

appearance_t& appearance() {
    static appearance_t shared;
    return shared;
}

std::u16string_view word(word_t which) {
    return words[language_index()][static_cast<std::size_t>(which)];
}

font::log_font_t standard_font() {
    return {.height = standard_line_height,
            .weight = FW_NORMAL,
            .charset = charsets[language_index()],
            .pitch_and_family = VARIABLE_PITCH | FF_SWISS};
}

float ui_scale() {
    const int rows = window::desktop_mode(0).size.height;
    // The larger limit is tested first: 2160 rows give 2, 1600 give 1.5 and 1080 give 1.
    return rows >= 2000 ? 2.0f : rows >= 1600 ? 1.5f : 1.0f;
}

} // namespace dialog
