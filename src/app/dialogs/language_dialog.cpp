/*
 * Builds a small modal box around one combo box of installed languages and turns the player's pick
 * into a stored setting. Each list item carries its language id as data, so the answer is read
 * from the selected item and not from its position. Nothing is written unless the box ends with
 * IDOK.
 */
#include "app/dialogs/language_dialog.h"

#include "app/dialogs/controls.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int language_list = 1439;
constexpr int cancel_message = 129;
constexpr int ok_message = 130;

constexpr caption_t title{u"Language", u"言語"};

constexpr layout_row_t layout[] = {
    {label, dialog::no_id, {6, 6, 198, 10}, {u"Choose the language of the game.", u"ゲームの言語を選んでください。"}},
    {combo_box, language_list, {6, 18, 198, 12}},
    {button, IDOK, {36, 42, 66, 18}, {u"Next", u"次へ"}},
    {button, IDCANCEL, {114, 42, 66, 18}, {u"Quit", u"終了"}},
};

constexpr tooltip_t tooltips[] = {{IDOK, 249}, {IDCANCEL, 248}, {language_list, 247}};

void list_languages(dialog::control_t& list) {
    list.selection = 0;
    for (const auto& [caption, langid] : GetLocalizeInfo().languages) {
        if (langid == GetLocalizeInfo().langid) {
            // Taken before the push, so the list's present size is the index this language is
            // about to get: with two entries in, the selection becomes 2. Without a match the
            // first entry stays selected.
            list.selection = static_cast<int>(list.items.size());
        }
        list.items.push_back({caption, langid});
    }
}

language_choice_t StoreLanguage(std::uint16_t langid, bool first_run) {
    if (langid == 0) {
        return language_choice_t::failed;
    }
    // The first run skips this comparison, so the id is written even if it equals the stored one.
    if (!first_run && INTERNATIONAL::stored_language() == langid) {
        return language_choice_t::unchanged;
    }
    return INTERNATIONAL::store_language(langid) ? language_choice_t::stored : language_choice_t::failed;
}

} // namespace

language_choice_t ShowLanguageDialog(bool first_run) {
    if (GetLocalizeInfo().languages.empty()) {
        return language_choice_t::failed;
    }
    dialog::dialog_t box(language_dialog_id, first_run ? ProductName() : title.text(), {211, 67});
    add_controls(box, layout);
    set_tooltips(box, tooltips);
    list_languages(box[language_list]);
    box[IDOK].is_default = true;
    if (!first_run) {
        box[IDOK].text = system_message(ok_message);
        box[IDCANCEL].text = system_message(cancel_message);
    }
    if (box.run() != IDOK) {
        return language_choice_t::unchanged;
    }
    // No selected item counts as a failure, not as a cancelled box.
    const dialog::item_t* const chosen = box[language_list].selected();
    return chosen ? StoreLanguage(static_cast<std::uint16_t>(chosen->data), first_run) : language_choice_t::failed;
}

} // namespace app
