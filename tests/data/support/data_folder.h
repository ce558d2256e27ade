#pragma once

#include "content/config_writer.h"
#include "content/fld_writer.h"
#include "klib/fld.h"

#include <map>
#include <string_view>
#include <type_traits>
#include <vector>

namespace test {

/// Writes files into the data folder of the test's game folder, and drops all loaded game data each time. What was
/// loaded is also dropped when it is made and when it ends, so tests do not see each other's tables.
class data_folder_t {
public:
    data_folder_t();
    ~data_folder_t();
    data_folder_t(const data_folder_t&) = delete;
    data_folder_t& operator=(const data_folder_t&) = delete;

    /// The name is without folder and extension.
    void put_file(std::u16string_view name, os::byte_view_t bytes);

    template <class Record>
    void put_table(const velmora::fld_t<Record>& table, const std::type_identity_t<std::vector<Record>>& records) {
        put_file(table.name(), content::write_fld(records));
    }

    /// A kdl document, given as JSON.
    void put_document(std::u16string_view name, std::string_view json);
    void put_config(const std::map<std::int32_t, velmora::config_cell_t>& cells);
};

} // namespace test
