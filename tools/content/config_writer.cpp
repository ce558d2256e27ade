/*
 * Writes the tuning values as one array in which a cell's index is its id. The given cells are
 * completed with the sentinels and then with defaults for the gaps.
 */
#include "content/config_writer.h"

#include "klib/kdl_writer.h"

namespace content {
namespace {

struct cell_writer_t {
    velmora::kdl_writer_t& out;

    void operator()(std::monostate) const { out.put_null(); }
    void operator()(std::int32_t value) const { out.put_int(value); }
    void operator()(std::uint32_t value) const { out.put_uint(value); }
    void operator()(float value) const { out.put_float(value); }
    void operator()(double value) const { out.put_double(value); }
    void operator()(bool value) const { out.put_bool(value); }
};

} // namespace

os::bytes_t write_config(std::map<std::int32_t, velmora::config_cell_t> cells) {
    // The sentinels go in before the loop, because the highest id decides where the array ends. A
    // cell that the caller gave under such an id would stay.
    for (const std::int32_t id : velmora::config_sentinel_ids) {
        cells.try_emplace(id, velmora::config_sentinel);
    }
    velmora::kdl_writer_t root = velmora::kdl_writer_begin_array();
    // Filling a gap never moves the end: with 5 as the highest id, six cells are written.
    for (std::int32_t id = 0; id <= cells.rbegin()->first; ++id) {
        const velmora::config_floor::sizes_t* sizes = velmora::config_floor::sizes_of(id);
        std::visit(cell_writer_t{root}, cells.try_emplace(id, sizes ? sizes->fallback : 0).first->second);
    }
    return root.finish();
}

} // namespace content
