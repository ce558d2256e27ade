#pragma once

#include "app/hooks.h"

namespace app {

/// The shell's dialogs, the network features and the online script functions.
void connect_dialogs(dialog_hooks_t& dialogs);

} // namespace app
