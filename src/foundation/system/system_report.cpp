/*
 * Gathers facts about the machine and writes them to the log as an aligned report.
 * SystemInformation() does both once, at its first call, and afterwards returns the same record.
 * The report is written from the record it is given and measures nothing itself. Questions about a
 * single drive or the memory ask the system anew, so their answers can differ from the record.
 */
#include "foundation/system/system_report.h"

#include "foundation/system/byte_size.h"
#include "foundation/system/log.h"
#include "foundation/system/processor_text.h"
#include "platform/os/user_locale.h"

#include <utility>

namespace {

constexpr int first_drive_number = 'C' - 'A';
// The same bit that processor_features() lists as "TimeStamp".
constexpr std::uint32_t time_stamp_feature = 1 << 4;

// Drives get numbers in the order they are listed, starting at 2 for C, so 0 and 1 stay empty.
// Those beyond the last letter are left out.
decltype(SystemInfoRecord::drives) drives_by_letter() {
    decltype(SystemInfoRecord::drives) drives;
    int number = first_drive_number;
    for (os::drive_t& drive : os::list_drives()) {
        if (number < drive_letter_count) {
            drives[number++] = std::move(drive);
        }
    }
    return drives;
}

SystemInfoRecord gather() {
    const os::processor_counts_t counts = os::count_processors();
    SystemInfoRecord record{.processor = os::identify_processor(),
                            .logical_processors = counts.usable,
                            .physical_cores = counts.physical_cores,
                            .processors = counts.threads,
                            .operating_system = os::operating_system_text(),
                            .user_language = os::user_language_name(),
                            .memory = os::memory_status(),
                            .drives = drives_by_letter()};
    // The name and the frequency need an identified processor; without one both stay as the record
    // sets them up.
    if (record.processor) {
        record.processor_name = processor_name(*record.processor);
        // The frequency is measured only where the processor reports a time stamp counter.
        if (record.processor->basic_features & time_stamp_feature) {
            record.frequency = os::measure_processor_frequency();
        }
    }
    return record;
}

/// Lines that share a label: the first continues the label's line, and the others line up under it.
class labelled_lines_t {
public:
    // The label is written without ending its line, so nothing else should be logged before the
    // first print().
    explicit labelled_lines_t(std::string_view label) : label_width_(label.size()) { DebugWrite(label); }

    ~labelled_lines_t() {
        // An empty prefix means that nothing was printed, so the label's line is still open and is
        // ended here.
        if (prefix_.empty()) {
            DebugWriteLine();
        }
    }

    /// The format's first argument is the indentation.
    template <class... Args>
    void print(std::u16string_view format, const Args&... args) {
        DebugPrintW(format, prefix_, args...);
        // From the second line on, as many blanks as the label is wide take its place.
        prefix_.assign(label_width_, u' ');
    }

private:
    std::size_t label_width_;
    std::u16string prefix_;
};

// The rate counts hundredths of a megahertz. 299,325 is shown as 2.99GHz, cut and not rounded, and
// 80,050 as 800.50MHz. Zero stands for an unknown rate and prints nothing.
void write_frequency(std::uint32_t rate) {
    constexpr std::uint32_t one_gigahertz = 100'000;
    if (rate >= one_gigahertz) {
        DebugPrint("CPU Frequency:   %d.%02dGHz", rate / one_gigahertz, rate / 1000 % 100);
    } else if (rate != 0) {
        DebugPrint("CPU Frequency:   %d.%02dMHz", rate / 100, rate % 100);
    }
}

void write_counts(const SystemInfoRecord& record) {
    // Checked before the label is written, as otherwise it would stand there with no count after
    // it.
    if (record.physical_cores <= 1 && record.processors <= 1 && record.logical_processors <= 1) {
        return;
    }
    labelled_lines_t lines("CPU Number of    ");
    for (const auto& [format, count] : {std::pair(u"%sPhysical cores:     %d", record.physical_cores),
                                        std::pair(u"%sLogical threads:    %d", record.processors),
                                        std::pair(u"%sLogical processors: %d", record.logical_processors)}) {
        // Counts of one or less are passed over: one core with two threads shows no line for the
        // cores.
        if (count > 1) {
            lines.print(format, count);
        }
    }
}

// The record must hold a processor; the caller checks that.
void write_processor(const SystemInfoRecord& record) {
    DebugPrint("CPU Vendor:      %s", record.processor->vendor);
    DebugWriteLine("CPU Feature:     " + processor_features(*record.processor));
    DebugPrint("CPU ID:          %s", processor_signature(*record.processor));
    DebugPrint("CPU Detected:    %s", record.processor_name);
    write_frequency(record.frequency);
    write_counts(record);
}

/// A drive goes by the folder where it is mounted.
void write_drive(labelled_lines_t& lines, const os::drive_t& drive) {
    // Each mark brings its own comma, so they can simply be joined to the end of a line: ",
    // system, pagefile".
    const std::string marks = std::string(drive.holds_system ? ", system" : "") +
                              (drive.holds_temporary ? ", temporary" : "") +
                              (drive.holds_swap_file ? ", pagefile" : "");
    const std::u16string& place = drive.volume_name;
    switch (drive.type) {
    case os::drive_type_t::removable: return lines.print(u"%s %s Removable%s", place, marks);
    case os::drive_type_t::fixed:
    case os::drive_type_t::ram:
        // Only fixed and RAM drives show a file system and sizes; the other kinds are just named.
        return lines.print(u"%s %s %s %s %s(free: %s)%s", place,
                           drive.type == os::drive_type_t::fixed ? "HDD" : "RAM Drive", drive.file_system,
                           FormatByteSizeU64(drive.total_bytes), FormatByteSizeU64(drive.free_bytes), marks);
    case os::drive_type_t::optical: return lines.print(u"%s %s ODD%s", place, marks);
    case os::drive_type_t::remote: return lines.print(u"%s %s Remote Drive%s", place, marks);
    case os::drive_type_t::unknown: return lines.print(u"%s %s Unknown Drive%s", place, marks);
    }
}

void write_drives(const SystemInfoRecord& record) {
    labelled_lines_t lines("Drive List:     ");
    for (int number = 0; number < drive_letter_count; ++number) {
        // Numbers without a drive are skipped, so the list has no gaps.
        if (record.drives[number]) {
            write_drive(lines, *record.drives[number]);
        }
    }
}

} // namespace

const SystemInfoRecord& SystemInformation() {
    // The language lets one thread initialise this while others wait. The report is handed the
    // record, because calling this function again from inside the initialiser would be undefined.
    static const SystemInfoRecord record = [] {
        SystemInfoRecord gathered = gather();
        write_system_report(gathered);
        return gathered;
    }();
    return record;
}

void write_system_report(const SystemInfoRecord& record) {
    DebugWriteLine("\r\n[Information]");
    if (record.processor) {
        write_processor(record);
    }
    DebugPrintW(u"OS:              %s", record.operating_system);
    DebugPrintW(u"User Language:   %s", record.user_language);
    DebugPrint("Memory:          %s", FormatByteSizeU64(record.memory.total_physical));
    write_drives(record);
}

os::drive_t DriveInfo(int drive_number) {
    const bool valid = drive_number >= 0 && drive_number < drive_letter_count;
    // The number counts from 0 for A. One out of range, or without a drive, gives a default
    // drive_t. The drives are listed again at each call.
    return valid ? drives_by_letter()[drive_number].value_or(os::drive_t()) : os::drive_t();
}

std::uint64_t TotalPhysicalMemory() {
    return os::memory_status().total_physical;
}
