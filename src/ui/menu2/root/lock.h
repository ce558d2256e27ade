#pragma once

#include <mutex>

namespace menu2 {

/// Guards the widget root, the advancables and every walk over them. The thread that holds it may take it again, so
/// that widgets called during a walk can change the order.
[[nodiscard]] std::recursive_mutex& menu2_lock();

/// What every operation on the root holds for its whole length.
using menu2_guard_t = std::scoped_lock<std::recursive_mutex>;

} // namespace menu2
