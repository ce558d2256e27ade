#pragma once

namespace velmora::camp {

/// Lets the battle's floor run open the camp's screens.
void connect_camp();

} // namespace velmora::camp
