// The key file is a kdl document of three arrays, read side by side: ids, sub-indexes and code words. Only sub-index 0
// is in use. A binding's word is its key, and above that its pad byte; a direction set's is its four keys.
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "store/keys/key_config.h"

#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::int32_t key_file_number = 910;
constexpr std::int32_t direction_set_ids[] = {-1, -2};

std::u16string key_file_path() {
    return CreateWriteFileName(WRITE_KIND::save, key_file_number);
}

std::uint32_t word_of(const KEYCFG::direction_set_t& keys) {
    return os::byte_reader_t(keys).u32();
}

std::uint32_t word_of(const keycfg_binding_t& binding) {
    return word_of(KEYCFG::direction_set_t{binding.key, static_cast<std::uint8_t>(binding.pad), 0, 0});
}

KEYCFG::direction_set_t bytes_of(std::uint32_t word) {
    const auto byte = [word](int index) { return static_cast<std::uint8_t>(word >> 8 * index); };
    return {byte(0), byte(1), byte(2), byte(3)};
}

/// The first word of each id. Nothing for a document of another shape.
std::optional<std::map<std::int32_t, std::uint32_t>> read_words(const kdl_value_t& root) {
    const kdl_value_t& ids = root[std::size_t{0}];
    const kdl_value_t& sub_indexes = root[1];
    const kdl_value_t& codes = root[2];
    const std::size_t count = ids.elements().size();
    if (!ids.is_array() || !sub_indexes.is_array() || !codes.is_array() || sub_indexes.elements().size() < count ||
        codes.elements().size() < count) {
        return std::nullopt;
    }
    std::map<std::int32_t, std::uint32_t> words;
    for (std::size_t i = 0; i < count; ++i) {
        if (sub_indexes[i].to_int() == 0) {
            words.emplace(ids[i].to_int(), static_cast<std::uint32_t>(codes[i].to_int()));
        }
    }
    return words;
}

} // namespace

bool KEYCFG::load() {
    try {
        const std::u16string path = key_file_path();
        const std::optional<os::bytes_t> file = ResolveFilePath(path) ? LoadFile(path) : std::nullopt;
        if (file && decode(*file)) {
            return true;
        }
    } catch (const std::exception&) {
        // Such as a file too large to hold: the keys are the player's to set again.
    }
    assign(make_default());
    return false;
}

bool KEYCFG::save() const {
    return SaveFile(key_file_path(), encode(), true);
}

bool KEYCFG::decode(os::byte_view_t file) {
    auto words = read_words(kdl_deserialize(file));
    if (!words) {
        return false;
    }
    for (std::size_t i = 0; i < directions.size(); ++i) {
        directions[i] = bytes_of((*words)[direction_set_ids[i]]);
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const direction_set_t bytes = bytes_of((*words)[actions[i]]);
        bindings_[i].key = bytes[0];
        bindings_[i].pad = static_cast<std::int8_t>(bytes[1]);
    }
    relink();
    return true;
}

os::bytes_t KEYCFG::encode() const {
    std::vector<std::pair<std::int32_t, std::uint32_t>> records;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        records.emplace_back(direction_set_ids[i], word_of(directions[i]));
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        records.emplace_back(actions[i], word_of(bindings_[i]));
    }

    kdl_writer_t root = kdl_writer_begin_array();
    const auto put_column = [&](auto put) {
        kdl_writer_t column = root.begin_array();
        for (const auto& record : records) {
            put(column, record);
        }
    };
    put_column([](kdl_writer_t& column, auto record) { column.put_int(record.first); });
    put_column([](kdl_writer_t& column, auto) { column.put_uint(0); });
    put_column([](kdl_writer_t& column, auto record) { column.put_int(static_cast<std::int32_t>(record.second)); });
    return root.finish();
}

} // namespace velmora::data
