/*
 * Opens a menu with rows 1.2 times the story font's size, so 30 gives 36, and adds the blurred
 * backdrop, where enabled, only once opening has succeeded.
 */
#include "scenario/choice/menu_look.h"

#include "platform/math/convert.h"
#include "scenario/message/fonts.h"
#include "ui/widget/frame_box.h"

#include <utility>

namespace scenario {

bool open_story_menu(CMenu& menu, std::optional<std::int32_t> y, CMenu::Callback callback, std::uint32_t flags) {
    if (!menu.Open(y, math::to_int(message_font_size() * 1.2), std::move(callback), flags)) {
        return false;
    }
    if (velmora::widget::menu_backdrop_enabled()) {
        menu.flags |= CMenu::blurred_backdrop;
    }
    return true;
}

} // namespace scenario
