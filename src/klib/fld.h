#pragma once

#include "klib/fld_fields.h"
#include "klib/fld_file.h"
#include "klib/load_once.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

/// A record that is kept in ascending order of its fld_key(). Tables of other records keep the order of the file.
template <class Record>
concept fld_ordered = requires(const Record& record) {
    record.fld_key();
};

/// The records that lie one after another in these bytes.
template <fld_record Record>
[[nodiscard]] std::vector<Record> fld_decode(os::byte_view_t bytes) {
    std::vector<Record> records(bytes.size() / Record::fld_size);
    const fld_field_reader_t read(bytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        read(i * Record::fld_size, records[i]);
    }
    return records;
}

/// An operation for tables that are sorted by key but must also know their file order.
template <class Record>
void recorde_order(std::span<Record> records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].order = static_cast<std::int32_t>(i);
    }
}

/// A read-only table of the data folder, loaded by the first thread that uses it. A table that cannot be loaded is
/// empty. Records with equal keys keep their file order, and stay where they are until the table is reset.
template <fld_record Record>
class fld_t {
public:
    /// Runs once over the records in file order, before they are sorted.
    using operation_t = void (*)(std::span<Record>);

    constexpr explicit fld_t(std::u16string_view name, operation_t operation = nullptr)
        : name_(name), operation_(operation) {}

    /// The file's name without folder and extension.
    [[nodiscard]] std::u16string_view name() const { return name_; }

    void ensure_ready() {
        once_.ensure([this] { fld_load(); });
    }

    /// Drops the records, so that the next use reads the file again. No other thread may be using them.
    void fld_reset() {
        once_.reset([this] { records_ = std::vector<Record>(); });
    }

    [[nodiscard]] std::span<const Record> records() {
        ensure_ready();
        return records_;
    }

    /// All records with this key.
    template <class Key>
    [[nodiscard]] std::span<const Record> equal_range(const Key& key) {
        return std::ranges::equal_range(records(), key_of(key), {}, &Record::fld_key);
    }

    /// The first record with this key, or null.
    template <class Key>
    [[nodiscard]] const Record* find(const Key& key) {
        const std::span<const Record> all = records();
        const auto found = std::ranges::lower_bound(all, key_of(key), {}, &Record::fld_key);
        return found != all.end() && found->fld_key() == key_of(key) ? &*found : nullptr;
    }

private:
    /// Ids are written as signed or as unsigned numbers; the table decides how they compare.
    template <class Key>
    static auto key_of(const Key& key) {
        return static_cast<decltype(std::declval<const Record&>().fld_key())>(key);
    }

    void fld_load() {
        std::vector<Record> loaded = fld_decode<Record>(fld_read(name_, Record::fld_size));
        if (operation_ && !loaded.empty()) {
            operation_(loaded);
        }
        if constexpr (fld_ordered<Record>) {
            std::ranges::stable_sort(loaded, {}, &Record::fld_key);
        }
        records_ = std::move(loaded);
    }

    std::u16string_view name_;
    operation_t operation_;
    load_once_t once_;
    std::vector<Record> records_;
};

} // namespace velmora
