/*
 * Keeps one description of the current language, loaded on first request, and passes its folder
 * and code page on to the file and thread settings.
 */
#include "data/locale/font_sets.h"
#include "data/locale/localize_info.h"
#include "data/locale/made_once.h"
#include "data/locale/messages.h"
#include "foundation/files/language_folder.h"
#include "platform/os/code_page.h"

namespace {

constinit INTERNATIONAL::made_once_t<INTERNATIONAL::LocalizeInfoEx> current;

} // namespace

const INTERNATIONAL::LocalizeInfoEx& GetLocalizeInfo() {
    return current.get(INTERNATIONAL::load_localize_info);
}

void apply_localization() {
    SetLanguageFolder(GetLocalizeInfo().folder);
    os::set_thread_code_page(GetLocalizeInfo().codepage);
}

void reset_localization() {
    reset_messages();
    reset_font_sets();
    current.reset();
    // Uses constants, because asking GetLocalizeInfo() here would load the description again at
    // once.
    SetLanguageFolder(default_language_folder);
    os::set_thread_code_page(CP_ACP);
}
