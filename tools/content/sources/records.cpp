#include "content/sources/records.h"

#include "content/fld_writer.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace content {
namespace {

template <class T>
void put_number(os::byte_writer_t& out, const json_t& value) {
    if constexpr (std::is_floating_point_v<T>) {
        out.write(static_cast<T>(value.number()));
    } else if (std::in_range<T>(value.whole())) {
        out.write(static_cast<T>(value.whole()));
    } else {
        value.refuse("a number that fits its column");
    }
}

const std::map<std::string, void (*)(os::byte_writer_t&, const json_t&)> number_types = {
    {"i8", put_number<std::int8_t>},    {"u8", put_number<std::uint8_t>},  {"i16", put_number<std::int16_t>},
    {"u16", put_number<std::uint16_t>}, {"i32", put_number<std::int32_t>}, {"u32", put_number<std::uint32_t>},
    {"f32", put_number<float>},         {"f64", put_number<double>},
};

os::bytes_t field_bytes(const json_t& type, std::size_t capacity, const json_t& value) {
    os::byte_writer_t out;
    if (const auto number = number_types.find(type.text()); number != number_types.end()) {
        for (const json_t& element : value.is_list() ? value.list() : std::vector{value}) {
            number->second(out, element);
        }
        return out.take();
    }
    const bool wide = type.text() == "wide";
    if (!wide && type.text() != "text") {
        type.refuse("the type of a column");
    }
    if ((wide ? value.wide_text().size() : value.text().size()) >= capacity) {
        value.refuse("a text shorter than " + std::to_string(capacity));
    }
    wide ? out.fixed_wide_text(value.wide_text(), capacity) : out.fixed_text(value.text(), capacity);
    return out.take();
}

std::size_t size_of(const json_t& value) {
    if (value.i32() < 0) {
        value.refuse("0 or more");
    }
    return static_cast<std::size_t>(value.i32());
}

} // namespace

os::bytes_t build_records(const json_t& source) {
    source.allow_only({"size", "columns", "rows"});
    const std::size_t size = size_of(source["size"]);
    const json_t columns = source["columns"];
    os::bytes_t records;
    for (const json_t& row : source["rows"].list()) {
        os::bytes_t record(size);
        for (const auto& [name, value] : row.members()) {
            const std::vector<json_t> column = columns[name].list();
            if (column.size() < 2) {
                columns.refuse("the offset and type of \"" + name + "\"");
            }
            const std::size_t offset = size_of(column[0]);
            const os::bytes_t field = field_bytes(column[1], column.size() > 2 ? size_of(column[2]) : 0, value);
            if (offset + field.size() > size) {
                row.refuse("\"" + name + "\" to end within the record");
            }
            std::ranges::copy(field, record.data() + offset);
        }
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

os::bytes_t build_table(const json_t& source) {
    if (size_of(source["size"]) == 0) {
        source["size"].refuse("the size of a record");
    }
    return wrap_fld(build_records(source), size_of(source["size"]), fld_version_t::fld1);
}

} // namespace content
