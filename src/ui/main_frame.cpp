/*
 * Loads the frame metrics once and keeps them until they are reset. A failed load is kept as zeros
 * too, so the file is not tried again on each use.
 */
#include "ui/main_frame.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/byte_io.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::size_t file_size = 64;
/// Beyond any screen, and small enough that a layout can add and double such numbers.
constexpr std::int32_t largest_offset = 0x7fff;

std::optional<mainframe_t> loaded;

mainframe_t decode(os::byte_view_t bytes) {
    os::byte_reader_t reader(bytes);
    const auto next = [&] { return std::clamp(reader.i32(), -largest_offset, largest_offset); };
    const auto point = [&] { return math::point_t{next(), next()}; };
    // Braces guarantee evaluation from left to right, so the numbers are read in file order.
    // Parentheses would not.
    return {point(), {next(), next(), next(), next()}, point(), point(), point(), point(), point()};
}

mainframe_t load() {
    const std::u16string path = CreateFileName(FILE_KIND::data, u"mainFrame");
    const std::optional<os::bytes_t> bytes = ResolveFilePath(path) ? LoadFile(path) : std::nullopt;
    if (!bytes) {
        return {};
    }
    if (bytes->size() != file_size) {
        DebugPrint("error: mainFrame size error. %d != %d", file_size, bytes->size());
        return {};
    }
    return decode(*bytes);
}

} // namespace

const mainframe_t& mainframe_data() {
    if (!loaded) {
        loaded = load();
    }
    return *loaded;
}

// Destroys the object that mainframe_data() refers to, so no reference to it may be kept across
// this call.
void reset_mainframe_data() {
    loaded.reset();
}
