/*
 * Puts the two answer variables into text. expand_global_words() copies up to each '#',
 * take_number() consumes the digits after it, and GetGlobalWord() supplies the word.
 */
#include "scenario/state/global_words.h"

#include "foundation/system/log.h"
#include "script/variables.h"

#include <algorithm>
#include <limits>

namespace scenario {
namespace {

std::int32_t take_number(std::u16string_view& text) {
    std::int64_t number = 0;
    for (; !text.empty() && text.front() >= u'0' && text.front() <= u'9'; text.remove_prefix(1)) {
        // Stops at 2147483647, so a long run of digits cannot overflow.
        number = std::min<std::int64_t>(number * 10 + (text.front() - u'0'), std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(number);
}

} // namespace

std::u16string GetGlobalWord(std::int32_t kind) {
    // Even kinds read "Result" and odd ones "Code". Kind 3 shows a Code of -1 as 4294967295.
    const std::string_view name = kind % 2 == 0 ? result_variable : code_variable;
    switch (kind) {
    case 0:
    case 1: return os::format(u"%d", get_named_int(name));
    case 2:
    case 3: return os::format(u"%u", static_cast<std::uint32_t>(get_named_int(name)));
    case 4:
    case 5: return os::format(u"%g", GetNamedDouble(name));
    default: DebugPrint("GetGlobalWord: error. no(%d)", kind); return {};
    }
}

std::u16string expand_global_words(std::u16string_view text) {
    std::u16string expanded;
    for (std::size_t mark = 0; (mark = text.find(u'#')) != std::u16string_view::npos;) {
        expanded += text.substr(0, mark);
        text.remove_prefix(mark + 1);
        // With a Code of 7, "No. #1!" becomes "No. 7!". The inserted word is not searched for
        // further marks.
        expanded += GetGlobalWord(take_number(text));
    }
    return expanded += text;
}

} // namespace scenario
