#include "process/cursor/cursor_table.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "settings/start_up.h"

namespace {

constexpr std::size_t record_size = 360;
constexpr std::size_t name_length = 32;
constexpr std::size_t image_name_length = 16;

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
        sets.push_back(read_set(file.first(record_size)));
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
