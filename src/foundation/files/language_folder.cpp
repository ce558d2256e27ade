/*
 * Keeps the current language's folder name behind one mutex, and derives from it whether a
 * fallback applies.
 */
#include "foundation/files/language_folder.h"

#include "platform/os/path.h"

#include <mutex>

namespace {

std::mutex language_mutex;

std::u16string& language_folder() {
    static std::u16string folder(default_language_folder);
    return folder;
}

} // namespace

void SetLanguageFolder(std::u16string_view folder) {
    const std::lock_guard lock(language_mutex);
    language_folder() = folder;
}

// Returns a copy made under the lock; a reference would be read after its release.
std::u16string GetLanguageFolder() {
    const std::lock_guard lock(language_mutex);
    return language_folder();
}

std::optional<std::u16string> GetFallbackLangFolder() {
    if (os::same_name(GetLanguageFolder(), default_language_folder)) {
        return std::nullopt;
    }
    return std::u16string(default_language_folder);
}
