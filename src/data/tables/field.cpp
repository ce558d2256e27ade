/*
 * Brings field names into one spelling and finds records by them, filling gaps from the default
 * record.
 */
#include "data/tables/field.h"

#include "platform/os/code_page.h"

#include <cmath>

namespace velmora::stratum {
namespace {

std::string upper_cased(std::string_view name) {
    std::string upper(name);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        // The byte after a lead byte can fall within a to z, and changing it would turn the
        // character into another, so both are skipped.
        if (os::is_lead_byte(upper[i])) {
            ++i;
        } else if (upper[i] >= 'a' && upper[i] <= 'z') {
            upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
        }
    }
    return upper;
}

void normalize_names(std::span<fieldinf_t> fields) {
    for (fieldinf_t& field : fields) {
        field.name = field.id == fieldinf_t::placeholder_id ? ":" : upper_cased(field.name);
    }
}

} // namespace

constinit fld_t<fieldinf_t> field_table{u"btField", normalize_names};

const fieldinf_t& default_field_record() {
    static const fieldinf_t zeros;
    const fieldinf_t* nameless = field_table.find("");
    return nameless ? *nameless : zeros;
}

fieldinf_t find_fieldinf(std::string_view name) {
    const fieldinf_t* stored = field_table.find(upper_cased(name));
    fieldinf_t field = stored ? *stored : default_field_record();
    // The field is a copy, so filling in its shadow leaves the table's NaN in place.
    if (std::isnan(field.shadow)) {
        field.shadow = default_field_record().shadow;
    }
    return field;
}

} // namespace velmora::stratum
