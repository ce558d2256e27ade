#pragma once

#include <functional>

namespace velmora::battle {

/// With false, asks for an automatic save at the next chance; with true, makes it when the save facility allows, and
/// the request ends either way.
void auto_save(bool perform);
[[nodiscard]] bool auto_save_requested();
/// The save facility's automatic save; empty until the save screens connect it.
[[nodiscard]] std::function<void()>& auto_save_writer();

} // namespace velmora::battle
