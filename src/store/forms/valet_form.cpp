/*
 * Stores companions by column and builds by key. The companion document is an array of arrays, the
 * ids first and then one array per field, so a companion is a row across all of them. Builds form
 * an object whose keys are race numbers as text, each with an array of fields. Both directions
 * share the lists of field pointers, which fix the stored order.
 */
#include "store/forms/valet_form.h"

#include "data/tables/unit.h"
#include "klib/kdl_writer.h"

#include <array>
#include <string>

namespace velmora::data {
namespace {

/// The columns that follow the ids.
constexpr std::size_t column_count = 6;

template <class Valet>
auto columns_of(Valet& valet) {
    // Must list exactly column_count pointers, as the writer indexes the result by column.
    return std::array{&valet.level.level, &valet.level.max_level, &valet.level.experience,
                      &valet.youkon[1],   &valet.youkon[2],       &valet.youkon[3]};
}

template <class Build>
auto fields_of(Build& build) {
    return std::array{&build.youriki,   &build.youriki_rank, &build.youkon[1],
                      &build.youkon[2], &build.youkon[3],    &build.best_exp};
}

} // namespace

void read_dvalet(valet_map_t& valets, const kdl_value_t& root) {
    std::size_t row = 0; // A skipped id takes nothing from the other columns.
    for (const kdl_value_t& element : root[0].elements()) {
        const std::int32_t id = element.to_int();
        if (id == 0) {
            continue;
        }
        const info::unitinf_t* const unit = info::find_unitinf(id);
        valet_record_t& valet = valets[id];
        valet.unit_id = id;
        // Not stored but derived from the unit table; an id without a unit counts as not
        // temporary.
        valet.temporary = unit && unit->has(info::unit_flag_t::temporary);
        for (std::size_t column = 1; std::int32_t* const field : columns_of(valet)) {
            *field = root[column++][row].to_int(*field);
        }
        // With ids 101, 0, 102 and a column of 5, 7, unit 102 is row 1 and takes the 7.
        ++row;
    }
}

os::bytes_t write_dvalet(const valet_map_t& valets) {
    kdl_writer_t array = kdl_writer_begin_array();
    kdl_writer_t ids = array.begin_array();
    for (const auto& [id, valet] : valets) {
        ids.put_int(id);
    }
    ids.close();
    for (std::size_t column = 0; column < column_count; ++column) {
        kdl_writer_t values = array.begin_array();
        // The map is walked in the same order as for the ids, which keeps the rows aligned.
        for (const auto& [id, valet] : valets) {
            values.put_int(*columns_of(valet)[column]);
        }
    }
    return array.finish();
}

void read_builds(build_map_t& builds, const kdl_value_t& root) {
    for (const auto& [name, value] : root.members()) {
        if (const std::int32_t race = kdl_text_to_int(name); race != 0 && value.is_array()) {
            kdl_cursor_t cursor(value);
            // No fallback is passed here, so unlike the companions' columns these fields are
            // overwritten in any case.
            for (std::int32_t* const field : fields_of(builds[race])) {
                *field = cursor.next_int();
            }
        }
    }
}

os::bytes_t write_builds(const build_map_t& builds) {
    kdl_writer_t object = kdl_writer_begin_object();
    for (const auto& [race, build] : builds) {
        kdl_writer_t values = object.key(std::to_string(race)).begin_array();
        for (const std::int32_t* const field : fields_of(build)) {
            values.put_int(*field);
        }
    }
    return object.finish();
}

} // namespace velmora::data
