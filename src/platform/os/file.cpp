/*
 * Opens, reads, writes, finds and replaces files by UTF-16 paths on top of the POSIX calls. A path
 * goes through resolve_path to its native spelling, where an empty string means refusal, and errno
 * becomes a file_status_t through last_failure. A file_t keeps its latest failure until it is
 * opened again. Whole files are written to a temporary, flushed, closed and then renamed over the
 * target. The process shares one fault function, which can make an operation fail on purpose, and
 * one locked list of temporaries, which remove_left_temporaries spares.
 */
#include "platform/os/file.h"

#include "platform/os/file_fault.h"
#include "platform/os/name_cache.h"
#include "platform/os/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <new>
#include <set>
#include <utility>

namespace os {
namespace {

constexpr mode_t new_file_rights = 0666;
constexpr mode_t new_folder_rights = 0777;

file_fault_t& file_fault() {
    // Never destroyed: the log is still written while other statics end.
    static auto& fault = *new file_fault_t;
    return fault;
}

file_status_t injected(file_operation_t operation, std::u16string_view path) {
    return {file_fault() ? file_fault()(operation, path) : file_error_t::none};
}

// Must run straight after the failed call, before another one can change errno.
file_status_t last_failure() {
    switch (errno) {
    case ENOENT: return {file_error_t::file_not_found};
    case ENOTDIR: return {file_error_t::path_not_found};
    case EMFILE:
    case ENFILE: return {file_error_t::too_many_open_files};
    case EACCES:
    case EPERM:
    case EISDIR: return {file_error_t::access_denied};
    case EBADF: return {file_error_t::not_open};
    case ENOMEM: return {file_error_t::out_of_memory};
    case EROFS: return {file_error_t::write_protected};
    case EEXIST: return {file_error_t::already_exists};
    case EINVAL: return {file_error_t::invalid_parameter};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {file_error_t::disk_full};
    case ENAMETOOLONG: return {file_error_t::name_too_long};
    case EIO: return {file_error_t::device_error};
    default: return {file_error_t::general_failure};
    }
}

file_status_t status_of(long result) {
    return result < 0 ? last_failure() : file_status_t{};
}

/// Repeats a read or write, which is given the count done so far, until all bytes are through.
template <class Step>
file_status_t transfer_all(std::size_t size, Step step) {
    // One call may move fewer bytes than asked. For 10 bytes, step(0) may return 4 and step(4) the
    // other 6. A size of 0 succeeds without a call.
    for (std::size_t done = 0; done < size;) {
        const ssize_t count = step(done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0) {
            return {file_error_t::end_of_file};
        } else if (errno != EINTR) {
            return last_failure();
        }
    }
    return {};
}

int flags_of(open_mode_t mode) {
    // Without O_NONBLOCK, a pipe that lies where a file is expected would hang the game.
    constexpr int always = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case open_mode_t::create: return always | O_WRONLY | O_CREAT | O_TRUNC;
    case open_mode_t::create_new: return always | O_WRONLY | O_CREAT | O_EXCL;
    case open_mode_t::append: return always | O_WRONLY | O_CREAT | O_APPEND;
    default: return always | O_RDONLY;
    }
}

bool is_folder(int descriptor) {
    struct stat facts {};
    return fstat(descriptor, &facts) == 0 && S_ISDIR(facts.st_mode);
}

/// Best effort: some file systems cannot flush a folder, and the change has been made by now.
void flush_folder_of(const std::string& native) {
    // For "/a/b" this is "/a/.". Without a slash, rfind gives npos, adding 1 wraps to 0, and "."
    // remains, the current folder.
    const std::string folder = native.substr(0, native.rfind('/') + 1) + ".";
    // A new or renamed entry is part of the folder's data, so flushing the file alone need not
    // make its name last through a power cut.
    if (const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); descriptor >= 0) {
        fsync(descriptor);
        ::close(descriptor);
    }
}

std::optional<file_info_t> native_info(const std::string& native) {
    struct stat facts {};
    if (stat(native.c_str(), &facts) != 0) {
        return std::nullopt;
    }
    const bool folder = S_ISDIR(facts.st_mode);
    return file_info_t{from_native_path(native.substr(native.rfind('/') + 1)),
                       folder ? 0 : static_cast<std::uint64_t>(facts.st_size),
                       file_time_t::from_unix(facts.st_mtim.tv_sec, facts.st_mtim.tv_nsec), folder};
}

constexpr std::u16string_view temporary_pattern = u"fol*.tmp";

/// The temporary files that objects of this process name, by their folded paths.
struct temporaries_t {
    std::mutex lock;
    std::multiset<std::u16string> paths;
};

temporaries_t& temporaries() {
    static temporaries_t held;
    return held;
}

// Process 6699 with count 3 gives fol1A2B0003.tmp. The atomic count keeps threads apart, but a
// file left by an earlier process with the same number may hold the name already.
std::u16string next_temporary_name() {
    static std::atomic<unsigned> count;
    char name[32];
    std::snprintf(name, sizeof name, "fol%X%04X.tmp", static_cast<unsigned>(getpid()), count++);
    return from_native_path(name);
}

file_status_t write_atomically(std::u16string_view path, byte_view_t bytes, std::optional<file_time_t> time) {
    file_t file;
    if (!file.open_temporary(folder_of(path))) {
        return file.status();
    }
    // The bytes must be on disk before the rename, or a power cut could leave the target's name on
    // an incomplete file. A failed step skips the rest and stays in file.status().
    const bool written = file.write(bytes) && file.flush() && file.close();
    // The time is set last, since writing changes it. A failure to set it does not fail the write.
    if (written && time) {
        set_write_time(file.path(), *time);
    }
    // Until the rename the target has its old content, so a failure leaves it as it was and just
    // the temporary has to go.
    const file_status_t status = written ? replace_file(file.path(), path, true) : file.status();
    if (!status) {
        remove_file(file.path());
    }
    return status;
}

} // namespace

void set_file_fault(file_fault_t fault) {
    file_fault() = std::move(fault);
}

file_t::file_t(file_t&& other) noexcept {
    *this = std::move(other);
}

file_t& file_t::operator=(file_t&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(path_, other.path_);
    std::swap(status_, other.status_);
    std::swap(temporary_, other.temporary_);
    return *this;
}

// Errors from this close are lost. A writer that has to know calls close() first.
file_t::~file_t() {
    if (is_open()) {
        ::close(descriptor_);
    }
    forget_temporary();
}

// Gives up the claim on the name; the file itself stays. path_ must still be the path that
// open_temporary listed, which is why open calls this before it changes path_.
void file_t::forget_temporary() {
    if (std::exchange(temporary_, false)) {
        const std::scoped_lock guard(temporaries().lock);
        // Erasing by iterator takes out one entry; erasing by value would also drop another
        // object's claim on an equal path.
        temporaries().paths.erase(temporaries().paths.find(fold_name(normalize_path(path_))));
    }
}

// Success does not clear an earlier failure, so after a chain of calls status_ still tells what
// went wrong. open starts it afresh.
bool file_t::record(file_status_t status) {
    if (!status) {
        status_ = status;
    }
    return static_cast<bool>(status);
}

bool file_t::open(std::u16string_view path, open_mode_t mode) {
    close();
    forget_temporary();
    path_ = path;
    const bool writing = mode != open_mode_t::read;
    status_ = injected(writing ? file_operation_t::open_to_write : file_operation_t::open_to_read, path_);
    if (!status_) {
        return false;
    }
    const std::string native = resolve_path(path_);
    if (native.empty()) {
        return record({file_error_t::invalid_name});
    }
    descriptor_ = ::open(native.c_str(), flags_of(mode), new_file_rights);
    if (!is_open() && writing && errno == ENOENT) {
        if (!record(make_folders(folder_of(normalize_path(path_))))) {
            return false;
        }
        descriptor_ = ::open(native.c_str(), flags_of(mode), new_file_rights);
    }
    // A folder can be opened for reading, so the descriptor has to be checked. The error is the
    // one that EISDIR gives for writing.
    if (is_open() && is_folder(descriptor_)) {
        close();
        return record({file_error_t::access_denied});
    }
    return record(status_of(descriptor_));
}

// Goes on to another name only when the last was taken; a different failure ends the loop at once.
// The path is then listed, so remove_left_temporaries leaves the file alone while this object
// holds it.
bool file_t::open_temporary(std::u16string_view folder) {
    constexpr int attempts = 1000;
    const std::u16string prefix = with_backslash(folder);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (open(prefix + next_temporary_name(), open_mode_t::create_new) ||
            status_.error != file_error_t::already_exists) {
            break;
        }
    }
    if (is_open()) {
        const std::scoped_lock guard(temporaries().lock);
        temporaries().paths.insert(fold_name(normalize_path(path_)));
        temporary_ = true;
    }
    return is_open();
}

std::optional<std::uint64_t> file_t::size() {
    struct stat facts {};
    if (!record(status_of(fstat(descriptor_, &facts)))) {
        return std::nullopt;
    }
    return facts.st_size;
}

bool file_t::seek(std::uint64_t offset) {
    return record(status_of(lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET)));
}

bool file_t::read(std::span<std::uint8_t> buffer) {
    return record(injected(file_operation_t::read, path_)) && record(transfer_all(buffer.size(), [&](std::size_t done) {
               return ::read(descriptor_, buffer.data() + done, buffer.size() - done);
           }));
}

// pread leaves the file position alone, and the status is returned, not recorded, so the object
// does not change.
file_status_t file_t::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    if (const file_status_t fault = injected(file_operation_t::read, path_); !fault) {
        return fault;
    }
    return transfer_all(buffer.size(), [&](std::size_t done) {
        return pread(descriptor_, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    });
}

bool file_t::write(byte_view_t bytes) {
    const file_status_t fault = injected(file_operation_t::write, path_);
    // An injected fault still writes the first half, 5 bytes of 10, as when a disk fills up
    // midway. A real failure of that half is recorded in place of the fault.
    const std::size_t size = fault.error == file_error_t::none ? bytes.size() : bytes.size() / 2;
    const file_status_t written =
        transfer_all(size, [&](std::size_t done) { return ::write(descriptor_, bytes.data() + done, size - done); });
    return record(written) && record(fault);
}

bool file_t::flush() {
    return record(injected(file_operation_t::flush, path_)) && record(status_of(fsync(descriptor_)));
}

bool file_t::close() {
    if (!is_open()) {
        return true;
    }
    // Asked before the close, while the descriptor still has its flags. A file opened for reading
    // skips the fault.
    const bool written = (fcntl(descriptor_, F_GETFL) & O_ACCMODE) != O_RDONLY;
    const file_status_t fault = written ? injected(file_operation_t::close, path_) : file_status_t{};
    // descriptor_ becomes -1 even when ::close fails: Linux has freed the number by then, and a
    // second close could hit another file.
    return record(status_of(::close(std::exchange(descriptor_, -1)))) && record(fault);
}

std::string resolve_path(std::u16string_view path) {
    const bool has_drive = !is_relative(path) && !is_separator(path.front());
    // A NUL would cut the path short in c_str(), and the system would then act on a different
    // file.
    if (path.empty() || has_drive || path.find(u'\0') != path.npos) {
        return {};
    }
    std::string native = to_native_path(normalize_path(path));
    if (native.size() >= PATH_MAX) {
        return {};
    }
    if (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    return native.empty() ? "." : detail::spell_as_on_disk(native);
}

std::optional<file_info_t> file_info(std::u16string_view path) {
    return native_info(resolve_path(path));
}

bool file_exists(std::u16string_view path) {
    const std::optional<file_info_t> info = file_info(path);
    return info && !info->is_folder;
}

bool folder_exists(std::u16string_view path) {
    const std::optional<file_info_t> info = file_info(path);
    return info && info->is_folder;
}

std::vector<file_info_t> find_files(std::u16string_view pattern) {
    const std::string folder = resolve_path(std::u16string(folder_of(pattern)) + u'.');
    std::vector<file_info_t> found;
    for (const std::string& name : detail::list_folder(folder)) {
        if (!matches_wildcards(file_name(pattern), from_native_path(name))) {
            continue;
        }
        if (std::optional<file_info_t> info = native_info(folder + '/' + name)) {
            found.push_back(std::move(*info));
        }
    }
    std::ranges::stable_sort(found, {}, [](const file_info_t& info) { return fold_name(info.name); });
    return found;
}

int remove_left_temporaries(std::u16string_view folder) {
    const std::u16string prefix = with_backslash(folder);
    int removed = 0;
    for (const file_info_t& file : find_files(prefix + std::u16string(temporary_pattern))) {
        const std::u16string path = prefix + file.name;
        // The lock covers just the lookup and is released before remove_file. The path is
        // normalized and folded as in open_temporary, or the two would not compare equal.
        const bool held = [&] {
            const std::scoped_lock guard(temporaries().lock);
            return temporaries().paths.contains(fold_name(normalize_path(path)));
        }();
        if (!file.is_folder && !held && remove_file(path)) {
            ++removed;
        }
    }
    return removed;
}

file_status_t make_folders(std::u16string_view folder) {
    if (const file_status_t fault = injected(file_operation_t::make_folder, folder); !fault) {
        return fault;
    }
    const std::string native = resolve_path(folder);
    if (native.empty()) {
        return {file_error_t::invalid_name};
    }
    for (std::size_t end = 0; end != native.npos;) {
        // "/a/b" is taken as "/a", then "/a/b". Searching from end + 1 skips a leading slash, so
        // an empty part is not tried.
        end = native.find('/', end + 1);
        const std::string part = native.substr(0, end);
        if (access(part.c_str(), F_OK) == 0) {
            continue;
        }
        if (mkdir(part.c_str(), new_folder_rights) != 0 && errno != EEXIST) {
            return last_failure();
        }
        flush_folder_of(part);
    }
    // access also accepts a plain file, so the whole path is checked once more: a file there gives
    // already_exists.
    return {folder_exists(folder) ? file_error_t::none : file_error_t::already_exists};
}

file_status_t remove_file(std::u16string_view path) {
    if (const file_status_t fault = injected(file_operation_t::remove, path); !fault) {
        return fault;
    }
    return status_of(unlink(resolve_path(path).c_str()));
}

file_status_t set_write_time(std::u16string_view path, file_time_t time) {
    const timespec access_and_write[] = {{0, UTIME_OMIT}, {time.unix_seconds(), time.nanoseconds()}};
    return status_of(utimensat(AT_FDCWD, resolve_path(path).c_str(), access_and_write, 0));
}

// rename swaps the target in one step, so others see the old file or the new one. It works within
// one file system, hence the temporary in the target's own folder.
file_status_t replace_file(std::u16string_view from, std::u16string_view to, bool flush) {
    if (const file_status_t fault = injected(file_operation_t::replace, to); !fault) {
        return fault;
    }
    const std::string source = resolve_path(from);
    const std::string target = resolve_path(to);
    const file_status_t status = status_of(std::rename(source.c_str(), target.c_str()));
    if (status && flush) {
        flush_folder_of(target);
    }
    return status;
}

std::optional<bytes_t> read_file(std::u16string_view path, std::size_t limit, file_status_t* status) {
    file_t file;
    file_status_t outcome;
    bytes_t bytes;
    try {
        if (file.open(path, open_mode_t::read)) {
            const std::uint64_t size = file.size().value_or(0);
            // With limit 100, a file of 4096 bytes gives 100 and one of 40 gives 40; limit 0 reads
            // it whole. If size() fails, the 0 used instead is not taken for an empty file,
            // because status() holds the failure.
            bytes.resize(limit != 0 && limit < size ? limit : size);
        }
        if (!file.status() || !file.read(bytes)) {
            outcome = file.status();
        }
    } catch (const std::bad_alloc&) {
        outcome = {file_error_t::out_of_memory};
    }
    if (status) {
        *status = outcome;
    }
    return outcome ? std::optional(std::move(bytes)) : std::nullopt;
}

file_status_t write_file_atomically(std::u16string_view path, byte_view_t bytes) {
    return write_atomically(path, bytes, std::nullopt);
}

// Holds the whole file in memory. If the source's info can no longer be read, the copy keeps the
// time at which it was written.
file_status_t copy_file(std::u16string_view from, std::u16string_view to) {
    file_status_t status;
    const std::optional<bytes_t> bytes = read_file(from, 0, &status);
    if (!bytes) {
        return status;
    }
    const std::optional<file_info_t> source = file_info(from);
    return write_atomically(to, *bytes, source ? std::optional(source->write_time) : std::nullopt);
}

} // namespace os
