#pragma once

#include "klib/fld_fields.h"
#include "klib/fld_file.h"
#include "klib/fld_index.h"
#include "klib/load_once.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {

/// A record that is kept in ascending order of its fld_key(). Tables of other records keep the order of the file.
template <class Record>
concept fld_ordered = requires(const Record& record) {
    record.fld_key();
};

namespace fld_detail {

template <class Record>
struct key_of_t {
    using type = std::monostate;
};

template <fld_ordered Record>
struct key_of_t<Record> {
    using type = decltype(std::declval<const Record&>().fld_key());
};

} // namespace fld_detail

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
        once_.reset([this] {
            index_ = fld_index_t<key_t>();
            keys_ = std::vector<key_t>();
            records_ = std::vector<Record>();
        });
    }

    [[nodiscard]] std::span<const Record> records() {
        ensure_ready();
        return records_;
    }

    /// All records with this key.
    template <class Key>
    [[nodiscard]] std::span<const Record> equal_range(const Key& key) {
        const std::span<const Record> all = records();
        const std::size_t first = index_.find(key_of(key));
        if (first == fld_index_t<key_t>::npos) {
            return {};
        }
        const auto last =
            std::upper_bound(keys_.begin() + static_cast<std::ptrdiff_t>(first), keys_.end(), key_of(key));
        return all.subspan(first, static_cast<std::size_t>(last - keys_.begin()) - first);
    }

    /// The first record with this key, or null.
    template <class Key>
    [[nodiscard]] const Record* find(const Key& key) {
        const std::span<const Record> all = records();
        const std::size_t found = index_.find(key_of(key));
        return found != fld_index_t<key_t>::npos ? &all[found] : nullptr;
    }

private:
    using key_t = typename fld_detail::key_of_t<Record>::type;

    /// Ids are written as signed or as unsigned numbers; the table decides how they compare.
    template <class Key>
    static key_t key_of(const Key& key) {
        return static_cast<key_t>(key);
    }

    void fld_load() {
        std::vector<Record> loaded = fld_decode<Record>(fld_read(name_, Record::fld_size));
        if (operation_ && !loaded.empty()) {
            operation_(loaded);
        }
        // Text keys point into the records, whose storage moves along with them.
        std::vector<key_t> keys;
        fld_index_t<key_t> index;
        if constexpr (fld_ordered<Record>) {
            std::ranges::stable_sort(loaded, {}, &Record::fld_key);
            keys.reserve(loaded.size());
            for (const Record& record : loaded) {
                keys.push_back(record.fld_key());
            }
            index = fld_index_t<key_t>(keys);
        }
        records_ = std::move(loaded);
        keys_ = std::move(keys);
        index_ = std::move(index);
    }

    std::u16string_view name_;
    operation_t operation_;
    load_once_t once_;
    std::vector<Record> records_;
    std::vector<key_t> keys_;  ///< Those of the records, in the same order.
    fld_index_t<key_t> index_; ///< Over keys_.
};

} // namespace velmora
