#pragma once

#include "platform/os/byte_io.h"

#include <functional>

namespace test {

/// Feeds a reader every truncation of a small valid file, and then seeded corruptions of it.
///
/// The reader may accept or refuse each. The test fails when it throws or makes a huge allocation; the sanitizers
/// catch a bad access, as each variant lies in a block of its exact size, and the test's time limit catches a hang.
void feed_damaged(os::byte_view_t valid, const std::function<void(os::byte_view_t)>& read, int corruptions = 300);

} // namespace test
