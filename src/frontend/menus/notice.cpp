/*
 * Keeps at most one timed line of text and draws it on a plate at the top of the screen. Time is
 * looked at only while drawing, so a notice shown at second 10 goes with the first draw at second
 * 12 or later.
 */
#include "frontend/menus/notice.h"

#include "foundation/system/elapsed.h"
#include "frontend/canvas.h"
#include "settings/screen.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/menu_text.h"

#include <optional>
#include <utility>

namespace frontend {
namespace {

constexpr double notice_seconds = 2;
constexpr float text_height = 20;
constexpr float margin = 20;
constexpr float top = 8;

struct notice_t {
    std::u16string text;
    double end_time;
    pen_t pen{text_height};
};

std::optional<notice_t> notice;

} // namespace

void show_notice(std::u16string text) {
    notice = notice_t{std::move(text), ElapsedSeconds() + notice_seconds};
}

void draw_notice() {
    if (notice && ElapsedSeconds() >= notice->end_time) {
        clear_notice();
    }
    if (!notice) {
        return;
    }
    const float middle = settings::logical_screen.width / 2.0F;
    // Half the width of the plate: a text 200 wide gives 100 + 20, so the plate spans 240 around
    // the middle.
    const float reach = notice->pen.width_of(notice->text) / 2 + margin;
    const math::rectf_t area = on_screen({middle - reach, top, middle + reach, top + 2 * text_height});
    // Held to the end of the function, so that it covers both the plate and the text.
    const menu2::DrawStateScope states;
    draw_plate(area);
    notice->pen.write(area, notice->text, palette::white, menu2::text_mode::center);
}

void clear_notice() {
    notice.reset();
}

} // namespace frontend
