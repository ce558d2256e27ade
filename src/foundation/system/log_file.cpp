#include "foundation/system/log_file.h"

#include "platform/os/byte_io.h"
#include "platform/os/file.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace log_file {
namespace {

constexpr std::uint16_t byte_order_mark = 0xfeff;
/// Enough for the lines of a start-up that has not got as far as its log.
constexpr std::size_t max_early_length = 1 << 20;

struct state_t {
    std::mutex mutex;
    std::u16string path;
    /// What was written while no file was named, once asked for. A new log begins with it.
    std::u16string early;
    bool keeping = false;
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
    if (path.empty()) {
        state().early.clear();
        state().keeping = false;
    }
    state().path = std::move(path);
}

void keep_until_named() {
    const std::lock_guard lock(state().mutex);
    state().keeping = true;
}

void append(std::u16string_view text) {
    const std::lock_guard lock(state().mutex);
    std::u16string& early = state().early;
    if (state().path.empty()) {
        if (state().keeping) {
            early.append(text.substr(0, max_early_length - std::min(early.size(), max_early_length)));
        }
        return;
    }
    os::file_t file;
    if (!file.open(state().path, os::open_mode_t::append)) {
        return;
    }
    os::byte_writer_t bytes;
    if (file.size() == 0u) {
        bytes.u16(byte_order_mark);
        bytes.wide_text(std::exchange(early, {}));
        state().keeping = false;
    }
    file.write(bytes.wide_text(text).view());
}

} // namespace log_file
