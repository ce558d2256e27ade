/*
 * Reads and writes the stored settings, with a batch in between that can hold changes back. Reads
 * pass through read_value() and changes through change_value(); both look at the batch under its
 * mutex before they turn to the file in the product's folder. The typed functions only convert to
 * and from bytes on top of these two. The custom key table is kept apart in memory, with a flag
 * that stops a fruitless search from being repeated until something is written.
 */
#include "foundation/system/registry.h"

#include "foundation/system/product.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <ranges>
#include <vector>

namespace {

using custom_keys_t = std::array<std::int32_t, custom_key_count>;

std::optional<custom_keys_t> custom_keys;
/// Story scenes ask for keys several times a frame, and most players store none. Only a write can change that.
std::atomic<bool> custom_keys_sought = false;

os::registry_t product_key() {
    return os::registry_t(product_config_folder());
}

// Changes in the order they were made. While depth is zero the list is empty, and changes go
// straight to the file.
struct batch_t {
    std::mutex mutex;
    int depth = 0;
    std::vector<os::registry_change_t> changes;
};

batch_t& batch() {
    static batch_t batch;
    return batch;
}

bool same_value(const os::registry_change_t& change, std::u16string_view section, std::u16string_view name) {
    return os::equal_ignoring_case(change.section, section) && os::equal_ignoring_case(change.name, name);
}

std::optional<os::registry_value_t> read_value(std::u16string_view section, std::u16string_view name) {
    {
        const std::scoped_lock lock(batch().mutex);
        const auto& held = batch().changes;
        // Searched from the newest, since a name may have been changed more than once in the
        // batch.
        const auto last = std::ranges::find_if(held | std::views::reverse, [&](const os::registry_change_t& change) {
            return same_value(change, section, name);
        });
        if (last != (held | std::views::reverse).end()) {
            // A held erase has no value, and returning that hides what the file still contains.
            return last->value;
        }
    }
    return product_key().read(section, name);
}

/// Without a value, it erases.
bool change_value(std::u16string_view section, std::u16string_view name, std::optional<os::registry_value_t> value) {
    {
        const std::scoped_lock lock(batch().mutex);
        if (batch().depth > 0) {
            batch().changes.push_back({std::u16string(section), std::u16string(name), std::move(value)});
            // Success here means only that the change is held; whether it can be stored shows when
            // the batch ends.
            return true;
        }
    }
    return value ? product_key().write(section, name, *value) : product_key().erase(section, name);
}

std::optional<custom_keys_t> read_custom_keys() {
    // Zeros to start with, so a shorter table reads as having no key in the rest: 20 bytes give
    // five keys and seven zeros. More than 48 bytes count as no table.
    std::array<std::uint8_t, sizeof(custom_keys_t)> bytes{};
    if (!RegistryRead(u"custom", u"KeyCustom", bytes)) {
        return std::nullopt;
    }
    custom_keys_t keys;
    os::byte_reader_t reader(bytes);
    std::ranges::generate(keys, [&] { return reader.i32(); });
    return keys;
}

} // namespace

registry_batch_t::registry_batch_t() {
    const std::scoped_lock lock(batch().mutex);
    ++batch().depth;
}

registry_batch_t::~registry_batch_t() {
    std::vector<os::registry_change_t> changes;
    {
        const std::scoped_lock lock(batch().mutex);
        // Only the outermost batch stores anything; an inner one leaves its changes in the list.
        if (--batch().depth > 0) {
            return;
        }
        // Taken out under the lock, so that the file is written without holding it.
        changes = std::move(batch().changes);
        batch().changes.clear();
    }
    // A value that cannot be stored now is lost as it would have been at once: the file is the player's to fix.
    (void)product_key().change(changes);
    custom_keys_sought = false;
}

bool RegistryValue(std::u16string_view section, std::u16string_view name) {
    return read_value(section, name).has_value();
}

std::optional<os::bytes_t> RegistryRead(std::u16string_view section, std::u16string_view name,
                                        std::size_t largest_size) {
    std::optional<os::registry_value_t> value = read_value(section, name);
    if (!value || value->data.size() > largest_size) {
        return std::nullopt;
    }
    return std::move(value->data);
}

std::optional<std::size_t> RegistryRead(std::u16string_view section, std::u16string_view name,
                                        std::span<std::uint8_t> buffer) {
    const std::optional<os::bytes_t> data = RegistryRead(section, name, buffer.size());
    if (!data) {
        return std::nullopt;
    }
    // The size was checked against the buffer before, so the copy fits, and a failed read has not
    // touched it.
    std::ranges::copy(*data, buffer.begin());
    return data->size();
}

std::optional<std::int32_t> RegistryReadDword(std::u16string_view section, std::u16string_view name) {
    const std::optional<os::bytes_t> data = RegistryRead(section, name, sizeof(std::int32_t));
    // The limit has already refused longer values; this test refuses the shorter ones.
    return data && data->size() == sizeof(std::int32_t) ? std::optional(os::byte_reader_t(*data).i32()) : std::nullopt;
}

std::optional<std::u16string> RegistryReadText(std::u16string_view section, std::u16string_view name) {
    // With room for the NUL.
    const std::optional<os::bytes_t> data = RegistryRead(section, name, (longest_registry_text + 1) * sizeof(char16_t));
    if (!data) {
        return std::nullopt;
    }
    // The division drops an odd byte at the end: 7 bytes are read as 3 characters.
    return os::byte_reader_t(*data).fixed_wide_text(data->size() / sizeof(char16_t));
}

bool RegistryWrite(std::u16string_view section, std::u16string_view name, os::registry_type_t type,
                   os::byte_view_t data) {
    const bool written = change_value(section, name, os::registry_value_t{type, {data.begin(), data.end()}});
    // Cleared after the change, not before: otherwise a search in between could miss a new table
    // and set the flag again, and the table would go unnoticed.
    custom_keys_sought = false;
    return written;
}

bool RegistryWriteTyped(std::u16string_view section, std::u16string_view name, os::registry_type_t type,
                        std::uint64_t number) {
    const std::size_t size = type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN ? 4 : type == REG_QWORD ? 8 : 0;
    // The number is laid out in eight bytes and cut to size, so a type such as REG_SZ stores a
    // value without data.
    return RegistryWrite(section, name, type, os::byte_writer_t().u64(number).view().first(size));
}

bool RegistryWriteDword(std::int32_t value, std::u16string_view section, std::u16string_view name) {
    // Made unsigned before it widens, so that -1 becomes 0xFFFFFFFF and not eight bytes of ones.
    return RegistryWriteTyped(section, name, REG_DWORD, static_cast<std::uint32_t>(value));
}

bool RegistryWriteText(std::u16string_view section, std::u16string_view name, std::u16string_view text) {
    return RegistryWrite(section, name, REG_SZ, os::byte_writer_t().wide_text(text).u16(0).view());
}

registry_write_t RegistryWriteDwordUnlessDefault(std::u16string_view section, std::u16string_view name,
                                                 std::int32_t value, std::int32_t default_value) {
    // With a default of 5 and 7 stored, setting 5 still writes, or the old 7 would come back at
    // the next read.
    if (value == default_value && !RegistryValue(section, name)) {
        return registry_write_t::skipped;
    }
    return RegistryWriteDword(value, section, name) ? registry_write_t::written : registry_write_t::failed;
}

bool RegistryDelete(std::u16string_view section, std::u16string_view name) {
    return change_value(section, name, std::nullopt);
}

std::int32_t GetCustomKey(int index) {
    // The exchange marks the search as done before it starts, so a missing table costs one read
    // and not one per call.
    if (!custom_keys && !custom_keys_sought.exchange(true)) {
        custom_keys = read_custom_keys();
    }
    return custom_keys && index >= 0 && index < custom_key_count ? (*custom_keys)[index] : 0;
}

void ForgetCustomKeys() {
    // Both must go: while a table is kept, the flag is not even looked at.
    custom_keys.reset();
    custom_keys_sought = false;
}
