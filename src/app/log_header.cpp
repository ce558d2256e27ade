/*
 * Begins the log and writes its opening lines, each helper adding one part of them.
 * create_log_file has to run before write_log_header, as it would wipe a header that was already
 * there. Problems met in loading the language come last, errors ahead of warnings.
 */
#include "app/log_header.h"

#include "platform/os/path.h"

#include "data/locale/localize_info.h"
#include "data/locale/product_name.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/save_file.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "foundation/system/system_report.h"
#include "platform/os/clock.h"

#include <chrono>
#include <cstdlib>

namespace app {
namespace {

void log_product() {
    const product_version_t version = ProductVersion();
    // Revision 0 prints a space, 1 an 'a', 2 a 'b': version 1.2 with revision 2 reads "Ver.1.02b".
    const char letter = version.revision == 0 ? ' ' : static_cast<char>('a' - 1 + version.revision);
    DebugPrintW(u"Product:         %s%s%s Ver.%d.%02d%c%s", ProductName(), u"", u"", version.major, version.minor,
                letter, u"");
}

// Reads the local clock as if it were UTC and subtracts the real UTC. Seconds are left out on both
// sides, so that the result is in whole minutes: 09:30 here at 00:30 UTC gives 540.
int minutes_ahead_of_utc(const os::local_time_t& local, os::wall_time_t time) {
    using namespace std::chrono;
    const sys_days date = year(local.year) / local.month / local.day;
    return static_cast<int>((date + hours(local.hour) + minutes(local.minute) - floor<minutes>(time)).count());
}

void log_time() {
    const os::wall_time_t time = os::wall_time();
    // One reading serves both the printed clock and the offset, so that they cannot fall on
    // different sides of a minute.
    const os::local_time_t now = os::local_time(time);
    const int offset = minutes_ahead_of_utc(now, time);
    DebugPrint("Time:            %04d-%02d-%02dT%02d:%02d:%02d%+03d:%02d", now.year, now.month, now.day, now.hour,
               now.minute, now.second, offset / 60, std::abs(offset % 60));
}

// Without remarks not even the heading is printed.
void log_remarks(std::u16string_view heading, const std::vector<std::string>& remarks) {
    if (remarks.empty()) {
        return;
    }
    DebugPrintW(heading);
    for (const std::string& remark : remarks) {
        DebugPrintW(u"       %S", remark);
    }
    DebugWriteLine();
}

} // namespace

void create_log_file() {
    // A log that cannot be written is no reason not to play; the failure goes to the console.
    std::ignore = SaveFileNoTmp(LogFilePath(), StandardWriter({}), true);
}

void write_log_header() {
    SystemInformation();
    log_product();
    log_time();
    // The game's own paths keep backslashes; whoever reads the log needs the ones that this system shows.
    DebugPrintW(u"ExecutePath:     %S", os::to_native_path(ExecutablePath()));
    DebugPrintW(u"WritePath:       %S", os::to_native_path(CreateWriteFileName(WRITE_KIND::plain, u"")));
    DebugPrintW(u"LogPath:         %S", os::to_native_path(LogFilePath()));

    const INTERNATIONAL::LocalizeInfoEx& language = GetLocalizeInfo();
    DebugPrintW(u"Locale           %s", language.tag);
    log_remarks(u"\nError: Localize information load error.", language.errors);
    log_remarks(u"\nWarning: Localize information load warning.", language.warnings);
}

} // namespace app
