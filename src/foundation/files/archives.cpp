#include "foundation/files/archives.h"

#include "foundation/files/base_folders.h"
#include "foundation/files/language_folder.h"
#include "foundation/files/pak_index.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

#include <chrono>
#include <future>
#include <mutex>
#include <utility>

namespace {

using index_future_t = std::shared_future<pak_index_t>;

pak_language_t current_language() {
    return {GetLanguageFolder(), os::thread_code_page()};
}

/// The mounted archives and their index.
class mount_table_t {
public:
    void add(const pak_index_t::archives_t& archives) {
        const std::lock_guard lock(mutex_);
        archives_.insert(archives_.end(), archives.begin(), archives.end());
        // When no thread can be started, the first lookup does the work.
        start_indexing(std::launch::async | std::launch::deferred);
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        archives_.clear();
        index_ = {};
    }

    bool ready() {
        const std::lock_guard lock(mutex_);
        if (!index_.valid()) {
            return true;
        }
        // A run by the manual clock is to come out the same on a busy machine as on an idle one, so it never sees the
        // index half-made: the texts that come before it would otherwise depend on how fast the worker was.
        if (os::clock_is_manual()) {
            index_.wait();
            return true;
        }
        return index_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    }

    /// The index for the current language. It has no state while nothing is mounted.
    index_future_t index() {
        const std::lock_guard lock(mutex_);
        if (index_.valid() && language_ != current_language()) {
            start_indexing(std::launch::deferred);
        }
        return index_;
    }

private:
    void start_indexing(std::launch policy) {
        language_ = current_language();
        index_ = std::async(policy,
                            [archives = archives_, language = language_] { return pak_index_t(archives, language); });
    }

    std::mutex mutex_;
    pak_index_t::archives_t archives_;
    pak_language_t language_;
    index_future_t index_;
};

mount_table_t& mount_table() {
    static mount_table_t table;
    return table;
}

/// The item lives as long as the index.
const pak_index_t::item_t* find_item(const index_future_t& index, std::u16string_view path) {
    if (!index.valid()) {
        return nullptr;
    }
    const std::optional<std::u16string_view> relative = below_program_folder(path);
    return relative ? index.get().find(*relative) : nullptr;
}

} // namespace

bool MountPakFiles(std::u16string_view pattern, std::vector<pak_failure_t>* left_out) {
    const std::vector<os::file_info_t> files = os::find_files(pattern);
    pak_index_t::archives_t archives;
    for (const os::file_info_t& file : files) {
        const std::u16string path = std::u16string(os::folder_of(pattern)) + file.name;
        std::string why;
        if (auto archive = PakArchive::open(path, &why)) {
            archives.push_back(std::make_shared<PakArchive>(std::move(*archive)));
        } else if (left_out) {
            left_out->push_back({path, std::move(why)});
        }
    }
    if (!archives.empty()) {
        mount_table().add(archives);
    }
    return !files.empty() && archives.size() == files.size();
}

void UnmountPakFiles() {
    mount_table().clear();
}

bool PakReady() {
    return mount_table().ready();
}

std::optional<FileFindResult> PakFind(std::u16string_view path) {
    const index_future_t index = mount_table().index();
    const pak_index_t::item_t* item = find_item(index, path);
    if (!item) {
        return std::nullopt;
    }
    const PakEntry& entry = item->second.entry;
    return FileFindResult{item->first, entry.size, entry.write_time, true, entry.is_folder()};
}

std::optional<os::bytes_t> ReadPakEntry(std::u16string_view path, std::size_t limit) {
    const index_future_t index = mount_table().index();
    const pak_index_t::item_t* item = find_item(index, path);
    return item ? item->second.archive->read(item->second.entry, limit, path) : std::nullopt;
}
