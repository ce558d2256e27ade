/*
 * Writes a sound driver's details to the log and packs its four version numbers into two 32-bit
 * values, which version_text takes apart again in the same order.
 */
#include "device/sound/driver_report.h"

#include "foundation/system/log.h"
#include "platform/os/format.h"

namespace {

// For 2 and 26 this gives 2 * 65536 + 26 = 131098. The upper half is widened before the shift, so
// its top bit cannot land in a sign bit.
std::uint32_t join_halves(std::uint16_t upper, std::uint16_t lower) {
    return std::uint32_t{upper} << 16 | lower;
}

} // namespace

std::string SoundDriverInfo::version_text() const {
    return os::format("%d.%02d.%02d.%04d", version_high >> 16, version_high & 0xffff, version_low >> 16,
                      version_low & 0xffff);
}

SoundDriverInfo ReportSoundDriver(const audio::driver_info_t& driver, std::string_view hardware_id) {
    const auto [major, minor, build, revision] = driver.version;
    const std::string& module = driver.driver_name;
    SoundDriverInfo info{driver.device_name, module.empty() ? std::string(hardware_id) : module,
                         join_halves(major, minor), join_halves(build, revision)};
    DebugPrint("Sound Driver Name: %s", info.name);
    if (!module.empty()) {
        DebugPrint("Driver File Name: %s", module);
    }
    if (!hardware_id.empty()) {
        DebugPrint("Hardware ID: %s", hardware_id);
    }
    DebugPrint("Driver Version: %d.%02d.%02d.%04d", major, minor, build, revision);
    return info;
}
