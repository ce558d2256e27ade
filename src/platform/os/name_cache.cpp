#include "platform/os/name_cache.h"

#include "platform/os/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace os::detail {
namespace {

std::u16string key_of(const std::string& name) {
    return fold_name(from_native_path(name));
}

/// The names of the folders searched so far. A listing is read again when its folder has changed.
class name_cache_t {
public:
    std::optional<std::string> find(const std::string& folder, const std::string& name) {
        struct stat facts {};
        if (stat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) {
            return std::nullopt;
        }
        const stamp_t stamp{facts.st_dev, facts.st_ino, facts.st_ctim.tv_sec, facts.st_ctim.tv_nsec};

        const std::lock_guard lock(mutex_);
        listing_t& listing = listings_[folder];
        if (listing.stamp != stamp || !listing.settled) {
            listing = {stamp, std::time(nullptr) - facts.st_ctim.tv_sec > coarsest_stamp_seconds};
            for (std::string& entry : list_folder(folder)) {
                listing.names.try_emplace(key_of(entry), std::move(entry));
            }
        }
        const auto found = listing.names.find(key_of(name));
        return found == listing.names.end() ? std::nullopt : std::optional(found->second);
    }

private:
    /// A folder that changed this recently can change again and keep its time stamp.
    static constexpr std::time_t coarsest_stamp_seconds = 2;

    using stamp_t = std::tuple<dev_t, ino_t, std::time_t, long>;

    struct listing_t {
        stamp_t stamp;
        bool settled = false;
        std::unordered_map<std::u16string, std::string> names;
    };

    std::mutex mutex_;
    std::unordered_map<std::string, listing_t> listings_;
};

name_cache_t& name_cache() {
    // Never destroyed: the log is still written while other statics end.
    static auto& cache = *new name_cache_t;
    return cache;
}

/// The length of the longest leading part of the path that exists as it is spelt, with its closing slash if more
/// follows.
std::size_t exact_length(const std::string& path) {
    std::string part = path;
    while (!part.empty() && access(part.c_str(), F_OK) != 0) {
        part.pop_back();
        part.resize(part.rfind('/') + 1);
    }
    return part.size();
}

} // namespace

std::vector<std::string> list_folder(const std::string& folder) {
    std::vector<std::string> names;
    const auto close = [](DIR* stream) { closedir(stream); };
    if (const std::unique_ptr<DIR, decltype(close)> stream{opendir(folder.c_str())}) {
        while (const dirent* entry = readdir(stream.get())) {
            if (const std::string_view name = entry->d_name; name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
    }
    std::ranges::sort(names);
    return names;
}

std::string spell_as_on_disk(const std::string& path) {
    std::size_t next = exact_length(path);
    std::string spelt = path.substr(0, next);
    for (bool first = true; next < path.size(); first = false) {
        const std::size_t end = std::min(path.find('/', next), path.size());
        std::optional<std::string> name = path.substr(next, end - next);
        if (first || access((spelt + *name).c_str(), F_OK) != 0) {
            name = name_cache().find(spelt.empty() ? "." : spelt, *name);
        }
        if (!name) {
            return spelt.append(path, next);
        }
        spelt.append(*name).append(path, end, 1);
        next = end + 1;
    }
    return spelt;
}

} // namespace os::detail
