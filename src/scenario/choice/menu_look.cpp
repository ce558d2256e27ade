#include "scenario/choice/menu_look.h"

#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/widget/frame_box.h"

#include <utility>

namespace scenario {

std::int32_t menu_font_height() {
    return math::to_int(settings::screen().base_font_height * 1.1);
}

bool open_story_menu(CMenu& menu, std::optional<std::int32_t> y, CMenu::Callback callback, std::uint32_t flags) {
    if (!menu.Open(y, math::to_int(menu_font_height() * 1.2), std::move(callback), flags)) {
        return false;
    }
    if (velmora::widget::menu_backdrop_enabled()) {
        menu.flags |= CMenu::blurred_backdrop;
    }
    return true;
}

} // namespace scenario
