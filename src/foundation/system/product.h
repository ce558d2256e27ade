#pragma once

#include "platform/os/file_lock.h"

#include <cstdint>
#include <string>
#include <string_view>

// Who this program is. The name that the player sees depends on the language: see data/locale/product_name.h.

/// These two name folders and files, so they never change.
inline constexpr std::u16string_view product_id = u"folgrin_3";
inline constexpr std::u16string_view maker_folder_name = u"HarbelinWorks";

struct product_version_t {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t revision = 0;
};

/// Saves and the update check carry it.
[[nodiscard]] product_version_t ProductVersion();
/// "FileDescription", "ProductName", "CompanyName" or "LegalCopyright". Empty for one that the program does not have.
[[nodiscard]] std::u16string_view ProductVersionString(std::u16string_view name);

[[nodiscard]] std::u16string ResourceProductName();
[[nodiscard]] std::u16string CompanyName();

[[nodiscard]] std::u16string ExecutablePath();
/// The program file's name without its extension.
[[nodiscard]] std::u16string ProgramBaseName();

/// Where the settings are kept, with a closing backslash.
[[nodiscard]] std::u16string product_config_folder();

/// Marks this program as running while it lives.
class instance_lock_t {
public:
    instance_lock_t() : lock_(product_config_folder() + u"instance.lock") {}

    /// False too when the system cannot tell: that is no reason not to play.
    [[nodiscard]] bool another_instance_runs() const { return lock_.state() == os::file_lock_t::state_t::busy; }

private:
    os::file_lock_t lock_;
};
