#include "foundation/system/log_file.h"

#include "platform/os/byte_io.h"
#include "platform/os/file.h"

#include <mutex>
#include <utility>

namespace log_file {
namespace {

constexpr std::uint16_t byte_order_mark = 0xfeff;

struct state_t {
    std::mutex mutex;
    std::u16string path;
};

/// Never destroyed: the destructors of other statics still log.
state_t& state() {
    static auto& instance = *new state_t;
    return instance;
}

} // namespace

std::u16string path() {
    const std::lock_guard lock(state().mutex);
    return state().path;
}

void set_path(std::u16string path) {
    const std::lock_guard lock(state().mutex);
    state().path = std::move(path);
}

void append(std::u16string_view text) {
    const std::lock_guard lock(state().mutex);
    os::file_t file;
    if (state().path.empty() || !file.open(state().path, os::open_mode_t::append)) {
        return;
    }
    os::byte_writer_t bytes;
    if (file.size() == 0u) {
        bytes.u16(byte_order_mark);
    }
    file.write(bytes.wide_text(text).view());
}

} // namespace log_file
