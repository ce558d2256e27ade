#pragma once

namespace velmora::camp {

/// Lets the companion commands open their lists, keeping what the command plugin hook already answers.
void connect_party_menus();

} // namespace velmora::camp
