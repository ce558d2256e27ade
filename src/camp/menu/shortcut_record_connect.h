#pragma once

namespace velmora::camp {

/// Puts the shortcut list, the shortcut registration, the records menu, the skill previews, the transfer check and the
/// rising effect behind the camp menus' hooks. Called at start-up after connect_camp().
void connect_shortcut_and_record_menus();

} // namespace velmora::camp
