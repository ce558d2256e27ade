/*
 * Runs both connect steps, the skill lists first and the companion menus after.
 */
#include "camp/menu/skill_and_companion_connect.h"

#include "camp/menu/skill_lists.h"
#include "camp/menu/youkon_menus.h"

namespace velmora::camp {

void connect_skill_and_companion_menus() {
    connect_skill_lists();
    connect_companion_menus();
}

} // namespace velmora::camp
