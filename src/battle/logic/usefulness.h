#pragma once

#include <cstdint>

namespace velmora::battle::logic {

/// What an effect kind's usefulness test says of one target, when an npc weighs a line against it. The numbers are
/// those the tests answer; the callers that take only "use" treat every other value as "do not".
enum class usefulness_t : std::int32_t {
    useful = 0,      ///< Use the line on this target.
    fallback = 1,    ///< Keep the target only when nothing useful is found.
    useless = 2,     ///< Pass over the target.
    unqualified = 3, ///< The caller's own answer: the target does not qualify for the line at all.
};

} // namespace velmora::battle::logic
