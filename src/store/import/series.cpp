/*
 * Turns a folder name into a series bit and a number by matching a table of known prefixes.
 */
#include "store/import/series.h"

#include "klib/kdl_value.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::pair<std::u16string_view, std::uint16_t> series_names[] = {
    {u"tosnavel_", 1}, {u"folgrin_", 2}, {u"pemdaro_", 8}, {u"kalvinet_", 16}, {u"durmiva_", 32},
};

} // namespace

series_title_t identify_series_title(std::u16string_view title) {
    // For a title of blanks alone the search gives npos, which min() cuts to the length.
    title.remove_prefix(std::min(title.find_first_not_of(u" \t\n\v\f\r"), title.size()));
    if (title.starts_with(u'_')) {
        title.remove_prefix(1);
    }
    for (const auto& [name, series] : series_names) {
        // The first digit has to follow the name directly: "_folgrin_2" gives series 2 and number
        // 2, but "folgrin_x2" gives 0 for both.
        if (title.starts_with(name) && title.find_first_of(u"0123456789") == name.size()) {
            return {series, static_cast<std::uint16_t>(kdl_text_to_int(os::to_utf8(title.substr(name.size()))))};
        }
    }
    return {};
}

} // namespace velmora::data
