/*
 * Answers who the program is, from constants and from the path of the running file. The folder
 * built here also holds the settings and the instance lock, so another name in it would leave
 * existing settings behind.
 */
#include "foundation/system/product.h"

#include "platform/os/folders.h"
#include "platform/os/format.h"
#include "platform/os/path.h"

#include <utility>

namespace {

constexpr product_version_t version{.major = 1, .minor = 0, .revision = 0};

constexpr std::pair<std::u16string_view, std::u16string_view> version_strings[] = {
    {u"FileDescription", product_id},
    {u"ProductName", product_id},
    {u"CompanyName", maker_folder_name},
};

} // namespace

product_version_t ProductVersion() {
    return version;
}

// The match is exact, case included. The view refers to constants, so it outlives the call.
std::u16string_view ProductVersionString(std::u16string_view name) {
    for (const auto& [key, text] : version_strings) {
        if (key == name) {
            return text;
        }
    }
    return {};
}

std::u16string ResourceProductName() {
    return std::u16string(ProductVersionString(u"ProductName"));
}

std::u16string CompanyName() {
    return std::u16string(ProductVersionString(u"CompanyName"));
}

std::u16string ExecutablePath() {
    // Kept, because the system forgets the path when an update replaces the file.
    static const std::u16string path = os::executable_path();
    return path;
}

std::u16string ProgramBaseName() {
    return os::with_extension(os::file_name(ExecutablePath()), u"");
}

std::u16string product_config_folder() {
    // No separator is added after config_folder(), so that path has to bring its own.
    return os::format(u"%s%s\\%s\\", os::config_folder(), maker_folder_name, product_id);
}
