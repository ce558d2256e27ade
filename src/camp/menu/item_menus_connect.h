#pragma once

namespace velmora::camp {

/// Puts the item menus behind the commands that open them: the shop's two lists, the refinery, the belongings and
/// the lists that move items between the belongings, the storage and the delivery box. Commands that these menus do
/// not answer go on to whatever answered them before.
void connect_item_menus();

} // namespace velmora::camp
