#include "frontend/disguise/memo_editor.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/files/text_file.h"
#include "frontend/texts.h"
#include "platform/dialog/dialog.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/window/key_codes.h"
#include "process/dialog_keep_alive.h"
#include "process/message_box.h"

#include <chrono>

namespace frontend {
namespace {

constexpr std::u16string_view memo_name = u"memo.txt";
constexpr math::extent_t editor_size{480, 300};
constexpr std::chrono::seconds save_period{5};

} // namespace

bool run_memo_editor() {
    const std::u16string path = CreateWriteFileName(WRITE_KIND::plain, memo_name);
    const bool exists = ResolveFilePath(path);
    if (exists && !LoadFile(path)) {
        return false;
    }
    std::u16string saved = exists ? LoadTextFile(path, CP_UTF8) : u"";

    dialog::dialog_t editor(memo_dialog_id, memo_name, editor_size);
    dialog::control_t& edit =
        editor.add(dialog::kind_t::edit, memo_edit_id, {0, 0, editor_size.width, editor_size.height}, saved);
    edit.multiline = true;

    const auto save = [&] {
        if (edit.text != saved && SaveFile(path, os::as_bytes(os::to_utf8(edit.text)), true)) {
            saved = edit.text;
        }
        return edit.text == saved;
    };
    // A failure is told once, with the text still there to be copied. The next try closes all the same.
    editor.on_cancel = [&, told = false]() mutable {
        if (save() || told) {
            editor.end(IDOK);
        } else {
            told = true;
            show_error(os::format(text_of(text_t::memo_failed), memo_name));
        }
    };
    editor.on_key = [&](std::uint8_t key) {
        if (key == VK_F1) {
            editor.on_cancel();
        }
        // Esc would give the game away.
        return key == VK_F1 || key == VK_ESCAPE;
    };
    editor.every(save_period, save);
    editor.on_close = save;
    // No frames run while the editor is open, so its timer takes back the text work buffers.
    const dialog_keep_alive_scope_t keep_alive(editor);
    editor.run();
    return true;
}

} // namespace frontend
