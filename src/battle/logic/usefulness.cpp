/*
 * Turns usefulness verdicts into names and raw numbers into verdicts, with numbers outside 0 to 3
 * read as useless.
 */
#include "battle/logic/usefulness.h"

#include <array>

namespace velmora::battle::logic {

namespace {

constexpr std::array<std::string_view, 4> names{"useful", "fallback", "useless", "unqualified"};

} // namespace

std::string_view usefulness_name(usefulness_t verdict) {
    // The unsigned cast turns -1 into 4294967295, so one comparison rejects negatives too.
    const auto index = static_cast<std::uint32_t>(verdict);
    return index < names.size() ? names[index] : "useless";
}

usefulness_t usefulness_from(std::int32_t value) {
    return value >= 0 && value <= 3 ? static_cast<usefulness_t>(value) : usefulness_t::useless;
}

} // namespace velmora::battle::logic
