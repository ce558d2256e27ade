/*
 * Gathers facts about the computer from the kernel's text files, from system calls and, on x86-64,
 * from processor instructions. Nothing is kept between calls, so the public functions can be
 * called in any order and ask afresh. A source that cannot be read leaves a default or an empty
 * text behind instead of an error. The drive list starts from the mount table, which also serves
 * to find the mounts that hold the temporary folder and the swap files.
 */
#include "platform/os/machine.h"

#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "platform/os/format.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <mntent.h>
#include <sched.h>
#include <set>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace os {
namespace {

// A file that cannot be opened gives no lines, so callers need no separate check for it.
std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string distribution_name() {
    constexpr std::string_view key = "PRETTY_NAME=";
    for (std::string& line : lines_of("/etc/os-release")) {
        if (line.starts_with(key)) {
            // The key holds no quotes, so its length still marks where the value starts once they
            // are gone: PRETTY_NAME="X 1" gives X 1.
            std::erase(line, '"');
            return line.substr(key.size());
        }
    }
    return {};
}

struct mount_t {
    std::string device;
    std::string folder;
    std::string type;
};

std::vector<mount_t> list_mounts() {
    std::vector<mount_t> mounts;
    if (std::FILE* const table = setmntent("/proc/self/mounts", "re")) {
        mntent entry;
        std::array<char, 16384> texts;
        while (getmntent_r(table, &entry, texts.data(), texts.size())) {
            // A later mount on the same folder hides the earlier one.
            std::erase_if(mounts, [&](const mount_t& mount) { return mount.folder == entry.mnt_dir; });
            // The entry's texts point into the buffer, which the next call overwrites, so they are
            // copied into strings here.
            mounts.push_back({entry.mnt_fsname, entry.mnt_dir, entry.mnt_type});
        }
        endmntent(table);
    }
    // The root moves to the front and the others keep their order. list_drives depends on this: of
    // several mounts of one device, the first is the one it lists.
    std::ranges::stable_partition(mounts, [](const mount_t& mount) { return mount.folder == "/"; });
    return mounts;
}

/// The folder of the mount on which the path lies.
std::string mount_folder_of(const std::vector<mount_t>& mounts, const std::string& path) {
    std::string deepest = "/";
    for (const mount_t& mount : mounts) {
        // The added slashes make whole components match: /home holds /home/a but not /homework.
        // The root needs no match, being the starting value.
        if (mount.folder.size() > deepest.size() && (path + '/').starts_with(mount.folder + '/')) {
            deepest = mount.folder;
        }
    }
    return deepest;
}

/// Nothing for the system's own file systems and for mounted packages.
std::optional<drive_type_t> drive_type_of(const mount_t& mount, bool holds_temporary) {
    const auto type_is = [&](std::initializer_list<std::string_view> types) {
        return std::ranges::find(types, mount.type) != types.end();
    };
    // Tested before the device name, because a network mount such as server:/data has no /dev/
    // device and would be dropped below.
    if (type_is({"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"})) {
        return drive_type_t::remote;
    }
    // Tested before the folder, so that a disc under /media/ is optical and not removable.
    if (type_is({"iso9660", "udf"})) {
        return drive_type_t::optical;
    }
    if (type_is({"tmpfs", "ramfs"}) && (holds_temporary || mount.folder == "/")) {
        return drive_type_t::ram;
    }
    // The root is kept whatever its device is called, since in a container it can be an overlay.
    // Packages are mounted from /dev/loop devices, so only their squashfs type gives them away.
    if (mount.folder != "/" && (!mount.device.starts_with("/dev/") || type_is({"squashfs"}))) {
        return std::nullopt;
    }
    const bool removable = mount.folder.starts_with("/media/") || mount.folder.starts_with("/run/media/");
    return removable ? drive_type_t::removable : drive_type_t::fixed;
}

void read_sizes(const std::string& folder, drive_t& drive) {
    struct statvfs sizes {};
    if (statvfs(folder.c_str(), &sizes) == 0) {
        // Both block counts are in units of f_frsize. They are widened first, so that the product
        // cannot overflow where the system's types are narrower.
        drive.total_bytes = std::uint64_t{sizes.f_blocks} * sizes.f_frsize;
        // f_bavail leaves out the blocks reserved for the superuser, so this is what an ordinary
        // user can still fill.
        drive.free_bytes = std::uint64_t{sizes.f_bavail} * sizes.f_frsize;
    }
}

#if defined(__x86_64__)

struct registers_t {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// Zeros for a leaf that the processor does not have.
registers_t read_leaf(std::uint32_t leaf) {
    registers_t r;
    // The call leaves the registers alone when the leaf is above the processor's highest, so the
    // zeros they start with become the answer. The second argument is the subleaf, which leaf 7
    // needs.
    __get_cpuid_count(leaf, 0, &r.eax, &r.ebx, &r.ecx, &r.edx);
    return r;
}

std::string text_in(byte_view_t registers) {
    return byte_reader_t(registers).fixed_text(registers.size());
}

#endif

} // namespace

#if defined(__x86_64__)

std::optional<processor_id_t> identify_processor() {
    const registers_t vendor = read_leaf(0);
    const registers_t basic = read_leaf(1);
    const registers_t extended = read_leaf(0x80000001);
    byte_writer_t name;
    // Each of these leaves carries 16 bytes of the name, so the pieces must be joined in this
    // order to make its 48 bytes.
    for (const std::uint32_t leaf : {0x80000002, 0x80000003, 0x80000004}) {
        const registers_t piece = read_leaf(leaf);
        name.u32(piece.eax).u32(piece.ebx).u32(piece.ecx).u32(piece.edx);
    }
    // The vendor's letters lie in EBX, EDX, ECX, in that order: "Genu", "ineI", "ntel".
    return processor_id_t{.vendor = text_in(byte_writer_t().u32(vendor.ebx).u32(vendor.edx).u32(vendor.ecx).view()),
                          .name = text_in(name.view()),
                          .signature = basic.eax,
                          .brand_index = basic.ebx & 0xff,
                          .basic_features = basic.edx,
                          .basic_features_2 = basic.ecx,
                          .structured_features = read_leaf(7).ebx,
                          .extended_features = extended.edx,
                          .extended_features_2 = extended.ecx};
}

// Ticks per microsecond are MHz, and the factor 100 turns them into hundredths: 1,500,000 ticks in
// 500 microseconds are 3000 MHz, returned as 300000.
std::uint32_t measure_processor_frequency() {
    using namespace std::chrono;
    constexpr microseconds least_time{500};
    const steady_clock::time_point start = steady_clock::now();
    const std::uint64_t first_stamp = __builtin_ia32_rdtsc();
    duration<double, std::micro> elapsed{};
    std::uint64_t stamp = 0;
    do {
        // The clock is read before the counter, as at the start, so the delay between the two
        // readings largely cancels out.
        elapsed = steady_clock::now() - start;
        stamp = __builtin_ia32_rdtsc();
    } while (elapsed < least_time);
    // Divided by the time that really passed: the thread may have been put aside meanwhile.
    return static_cast<std::uint32_t>(static_cast<double>(stamp - first_stamp) * 100 / elapsed.count());
}

#else

std::optional<processor_id_t> identify_processor() {
    return std::nullopt;
}

std::uint32_t measure_processor_frequency() {
    return 0;
}

#endif

processor_counts_t count_processors() {
    processor_counts_t counts;
    // sysconf gives -1 on failure. At least 1 is also what the clamp below needs, as its upper
    // bound must not be under its lower one.
    counts.threads = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));

    cpu_set_t usable;
    // When the call fails, as it does if the kernel's mask is larger than cpu_set_t, usable keeps
    // its default of 1.
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) {
        counts.usable = CPU_COUNT(&usable);
    }

    // The threads of one core all list the same siblings.
    std::set<std::string> cores;
    // Runs over the configured processors, not just those online, since the online ones need not
    // be numbered without gaps. A processor without a topology file adds nothing.
    for (long index = 0, count = sysconf(_SC_NPROCESSORS_CONF); index < count; ++index) {
        for (std::string& siblings :
             lines_of(format("/sys/devices/system/cpu/cpu%d/topology/thread_siblings", index))) {
            cores.insert(std::move(siblings));
        }
    }
    // With 8 threads on 4 cores the set holds 4 different texts. If no file could be read it is
    // empty, and the count becomes 1.
    counts.physical_cores = std::clamp(static_cast<int>(cores.size()), 1, counts.threads);
    return counts;
}

memory_status_t memory_status() {
    // A failed query counts as 0 pages. The product is taken in 64 bits, so a 32-bit long does not
    // limit it.
    const auto bytes_in = [](int pages) { return std::uint64_t(std::max(0L, sysconf(pages))) * sysconf(_SC_PAGESIZE); };
    return {bytes_in(_SC_PHYS_PAGES), bytes_in(_SC_AVPHYS_PAGES)};
}

std::u16string operating_system_text() {
    utsname system{};
    uname(&system);
    const std::string name = distribution_name();
    return from_utf8(format_utf8("%s (%s) %s", name.empty() ? system.sysname : name, system.machine, system.release));
}

std::vector<drive_t> list_drives() {
    const std::vector<mount_t> mounts = list_mounts();
    const std::string temporary_mount = mount_folder_of(mounts, resolve_path(temp_folder()));
    std::set<std::string> swap_mounts;
    for (const std::string& line : lines_of("/proc/swaps")) {
        // This passes over the heading line and swap partitions, and leaves swap files, whose path
        // ends at the first blank.
        if (line.starts_with('/') && !line.starts_with("/dev/")) {
            swap_mounts.insert(mount_folder_of(mounts, line.substr(0, line.find_first_of(" \t"))));
        }
    }

    std::vector<drive_t> drives;
    // Only mounts that have a type get into this set, so one that is left out does not use up its
    // device. The mount with the temporary folder is listed even if its device already was.
    std::set<std::string> devices;
    for (const mount_t& mount : mounts) {
        const bool holds_temporary = mount.folder == temporary_mount;
        const std::optional<drive_type_t> type = drive_type_of(mount, holds_temporary);
        // One disk can be mounted in many places.
        if (!type || (!devices.insert(mount.device).second && !holds_temporary)) {
            continue;
        }
        drive_t& drive = drives.emplace_back(drive_t{.type = *type,
                                                     .volume_name = from_utf8(mount.folder),
                                                     .file_system = from_utf8(mount.type),
                                                     .holds_system = mount.folder == "/",
                                                     .holds_temporary = holds_temporary,
                                                     .holds_swap_file = swap_mounts.contains(mount.folder)});
        if (type == drive_type_t::fixed || type == drive_type_t::ram) {
            read_sizes(mount.folder, drive);
        }
    }
    return drives;
}

} // namespace os
