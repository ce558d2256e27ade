/*
 * Stores lists of script values as plain arrays, one element per value and in order. The readers
 * append to the vector, so a value gets its old index back only if the vector starts empty.
 */
#include "store/forms/value_forms.h"

#include "klib/kdl_writer.h"

namespace velmora::data {

void read_ivalues(std::vector<std::int32_t>& values, const kdl_value_t& root) {
    for (const kdl_value_t& element : root.elements()) {
        values.push_back(element.to_int());
    }
}

os::bytes_t write_ivalues(const std::vector<std::int32_t>& values) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const std::int32_t value : values) {
        // A zero becomes a null, which still takes up an element, so the values behind it keep
        // their index.
        value == 0 ? array.put_null() : array.put_int(value);
    }
    return array.finish();
}

void read_fvalues(std::vector<double>& values, const kdl_value_t& root) {
    for (const kdl_value_t& element : root.elements()) {
        values.push_back(element.to_double());
    }
}

os::bytes_t write_fvalues(const std::vector<double>& values) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const double value : values) {
        // Negative zero also compares equal to 0 here, so its sign is not stored.
        value == 0 ? array.put_null() : array.put_double(value);
    }
    return array.finish();
}

void read_svalues(std::vector<string_t>& values, const kdl_value_t& root) {
    for (const kdl_value_t& element : root.elements()) {
        values.emplace_back(element.to_string());
    }
}

os::bytes_t write_svalues(const std::vector<string_t>& values) {
    kdl_writer_t array = kdl_writer_begin_array();
    for (const string_t& value : values) {
        // The bytes go in as they are, whatever their code page.
        array.put_string(value.view());
    }
    return array.finish();
}

} // namespace velmora::data
