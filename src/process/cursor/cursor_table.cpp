#include "process/cursor/cursor_table.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"
#include "settings/start_up.h"

#include <algorithm>

namespace {

constexpr std::size_t record_size = 360;
constexpr std::size_t name_length = 32;
constexpr std::size_t image_name_length = 16;
/// Larger than any cursor a desktop shows.
constexpr std::int32_t largest_cell = 256;
constexpr std::u16string_view system_image = u"*";
/// The cell of a set that the desktop's arrow stands in for: a usual cursor's size.
constexpr math::extent_t stand_in_cell{32, 32};

/// Empty when the set can be shown as it is. The desktop's arrow draws no cells, so a set that names it may leave them
/// unset; its hot spots are still kept inside them.
const char* fault_of(const cursor_set_t& set) {
    const std::int32_t smallest_cell = set.is_system() ? 0 : 1;
    if (!set.is_system() && (set.image.empty() || !os::is_relative(set.image) || os::climbs_out(set.image))) {
        return "its picture is not a file of the game";
    }
    if (set.cell.width < smallest_cell || set.cell.height < smallest_cell || set.cell.width > largest_cell ||
        set.cell.height > largest_cell) {
        return "its cells have no usable size";
    }
    return "";
}

/// A hot spot outside its cell would place the cursor away from the pointer.
void keep_hot_spots_in_cells(cursor_set_t& set) {
    for (cursor_set_t::shape_t& shape : set.shapes) {
        shape.hot_spot = {std::clamp(shape.hot_spot.x, 0, std::max(0, set.cell.width - 1)),
                          std::clamp(shape.hot_spot.y, 0, std::max(0, set.cell.height - 1))};
    }
}

cursor_set_t read_set(os::byte_view_t record) {
    os::byte_reader_t reader(record);
    cursor_set_t set;
    set.name = reader.fixed_wide_text(name_length);
    set.image = reader.fixed_wide_text(image_name_length);
    set.cell = {reader.i32(), reader.i32()};
    for (cursor_set_t::shape_t& shape : set.shapes) {
        shape.hot_spot = {reader.i32(), reader.i32()};
    }
    for (cursor_set_t::shape_t& shape : set.shapes) {
        shape.frames = reader.i32();
        shape.period_ms = reader.u32();
    }
    return set;
}

} // namespace

std::vector<cursor_set_t> read_cursor_table(os::byte_view_t file) {
    std::vector<cursor_set_t> sets;
    for (; file.size() >= record_size; file = file.subspan(record_size)) {
        cursor_set_t& set = sets.emplace_back(read_set(file.first(record_size)));
        // The set keeps its place, as the settings choose sets by their index; the desktop's arrow stands in.
        if (const char* fault = fault_of(set); *fault != '\0') {
            DebugPrint("mainCursor.dat: error: cursor set %d is not used: %s.", static_cast<int>(sets.size() - 1),
                       fault);
            set.image = system_image;
            set.cell = stand_in_cell;
        }
        keep_hot_spots_in_cells(set);
    }
    return sets;
}

std::vector<cursor_set_t>& cursor_table() {
    static std::vector<cursor_set_t> sets;
    return sets;
}

void load_cursor_table() {
    cursor_table().clear();
    const std::u16string path = CreateFileName(FILE_KIND::data, u"mainCursor.dat");
    if (const auto file = ResolveFilePath(path) ? LoadFile(path) : std::nullopt) {
        cursor_table() = read_cursor_table(*file);
        settings::fit_cursor_image(cursor_table().size());
    }
}
