/*
 * Packs the rows of a JSON source into fixed-size binary records, laid end to end. build_records
 * reads the column descriptions, then starts each row from a zeroed record, puts NaN into the
 * unset columns that the row leaves out, and adds the given values. column_of turns a description
 * into a column_t, field_bytes encodes a value by it, and place checks the field against the
 * record's end before copying. A text or field that does not fit is refused rather than cut.
 * build_table wraps the same bytes in a header.
 */
#include "content/sources/records.h"

#include "content/fld_writer.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace content {
namespace {

/// What a float column says when a row that leaves it out holds NaN rather than zero.
constexpr std::string_view unset_mark = "unset";

// Integers are range-checked before the cast, which would otherwise wrap: 200 is written as u8 but
// refused as i8.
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
        // A single value counts as a list of one. Elements go out back to back, so three numbers
        // in an i16 column take six bytes; the capacity plays no part.
        for (const json_t& element : value.is_list() ? value.list() : std::vector{value}) {
            number->second(out, element);
        }
        return out.take();
    }
    const bool wide = type.text() == "wide";
    if (!wide && type.text() != "text") {
        type.refuse("the type of a column");
    }
    // Reaching the capacity is already too long, which leaves at least one unit over: a capacity
    // of 8 takes 7. The length counts UTF-16 units for wide and bytes for text. A column without a
    // capacity has 0 and so refuses even an empty text.
    if ((wide ? value.wide_text().size() : value.text().size()) >= capacity) {
        value.refuse("a text shorter than " + std::to_string(capacity));
    }
    wide ? out.fixed_wide_text(value.wide_text(), capacity) : out.fixed_text(value.text(), capacity);
    return out.take();
}

// Negatives are refused before the cast, which would turn -1 into a huge size. Null reads as 0.
std::size_t size_of(const json_t& value) {
    if (value.i32() < 0) {
        value.refuse("0 or more");
    }
    return static_cast<std::size_t>(value.i32());
}

/// A column's place, its type, and for a text its capacity.
struct column_t {
    std::size_t offset = 0;
    json_t type;
    std::size_t capacity = 0;
    bool unset = false; ///< A row that leaves it out holds NaN.
};

column_t column_of(const json_t& columns, const std::string& name) {
    const std::vector<json_t> column = columns[name].list();
    // A name that a row uses but columns lacks reads as an empty list, so this is also where a
    // misspelt member of a row is caught.
    if (column.size() < 2) {
        columns.refuse("the offset and type of \"" + name + "\"");
    }
    column_t result{size_of(column[0]), column[1]};
    // A text in third place is taken for the unset mark, so a capacity has to be a number, while
    // an offset may also be a text such as "0x04".
    if (column.size() > 2 && column[2].is_text()) {
        if (column[2].text() != unset_mark) {
            column[2].refuse("a capacity or \"" + std::string(unset_mark) + "\"");
        }
        if (column[1].text() != "f32" && column[1].text() != "f64") {
            column[1].refuse("f32 or f64 for a column that may be unset");
        }
        result.unset = true;
    } else if (column.size() > 2) {
        result.capacity = size_of(column[2]);
    }
    return result;
}

/// Copies a field into its record.
void place(os::bytes_t& record, const column_t& column, const os::bytes_t& field, const json_t& row,
           const std::string& name) {
    // With records of 12 bytes, an f64 at offset 4 just fits and one at 8 is refused. The copy
    // itself checks nothing.
    if (column.offset + field.size() > record.size()) {
        row.refuse("\"" + name + "\" to end within the record");
    }
    std::ranges::copy(field, record.data() + column.offset);
}

} // namespace

os::bytes_t build_records(const json_t& source) {
    source.allow_only({"size", "columns", "rows"});
    const std::size_t size = size_of(source["size"]);
    const json_t columns = source["columns"];
    std::vector<std::pair<std::string, column_t>> unset_columns;
    // Reads every column once up front, so a faulty description is refused even when no row uses
    // it.
    for (const auto& [name, value] : columns.members()) {
        if (column_t column = column_of(columns, name); column.unset) {
            unset_columns.emplace_back(name, std::move(column));
        }
    }
    os::bytes_t records;
    for (const json_t& row : source["rows"].list()) {
        os::bytes_t record(size);
        const std::map<std::string, json_t> given = row.members();
        for (const auto& [name, column] : unset_columns) {
            if (!given.contains(name)) {
                os::byte_writer_t out;
                column.type.text() == "f32" ? out.write(std::numeric_limits<float>::quiet_NaN())
                                            : out.write(std::numeric_limits<double>::quiet_NaN());
                place(record, column, out.take(), row, name);
            }
        }
        for (const auto& [name, value] : given) {
            const column_t column = column_of(columns, name);
            place(record, column, field_bytes(column.type, column.capacity, value), row, name);
        }
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

os::bytes_t build_table(const json_t& source) {
    // A missing size reads as 0 and is refused here, whereas build_records by itself accepts it.
    if (size_of(source["size"]) == 0) {
        source["size"].refuse("the size of a record");
    }
    return wrap_fld(build_records(source), size_of(source["size"]), fld_version_t::fld1);
}

} // namespace content
