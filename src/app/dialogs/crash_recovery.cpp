/*
 * Shows what is known about a run that ended badly and lets the player start the game, quit, read
 * the manual or write to support. ShowCrashRecovery() joins the shipped advice to the cause found
 * in the last log, runs the dialog and turns the pressed button into a start answer.
 * SendSupportMail() also works on its own: it puts the log on the clipboard and opens a mail. Both
 * read their files through wide_text_of(), which gives an empty text for a missing file.
 */
#include "app/dialogs/controls.h"
#include "app/dialogs/shell_dialogs.h"
#include "app/network/servers.h"
#include "app/window/links.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/net/url_encoding.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/log.h"
#include "platform/os/fatal_signals.h"
#include "platform/os/format.h"
#include "platform/os/launch.h"
#include "platform/window/clipboard.h"
#include "process/dialog_keep_alive.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int report_text = 1267;
constexpr int start_button = 1430;
constexpr int quit_button = 1431;
constexpr int manual_link = 41028;
constexpr int mail_button = 1266;
constexpr int subject_message = 159;
constexpr int body_message = 149;

constexpr layout_row_t layout[] = {
    {label,
     dialog::no_id,
     {8, 6, 284, 20},
     {u"The game did not end normally the last time. If this happens again, please send us a mail.",
      u"前回、ゲームは正常に終了しませんでした。繰り返し起こる場合は、サポートへメールをお送りください。"}},
    {text_view, report_text, {8, 28, 284, 110}},
    {link, manual_link, {8, 144, 140, 10}, {u"Display the manual", u"マニュアルを表示する"}},
    {button, mail_button, {8, 160, 92, 16}, {u"Send a mail to support", u"サポートにメール"}},
    {button, start_button, {120, 160, 84, 16}, {u"Start the game", u"ゲームを起動"}},
    {button, quit_button, {208, 160, 84, 16}, {u"Quit", u"終了する"}},
};

/// The log and the shipped texts are UTF-16. Either may be missing, and a shipped one may lie in an archive.
std::u16string wide_text_of(const std::u16string& path) {
    // LoadFile() is called only for a path that resolves; otherwise the text stays empty.
    const std::optional<os::bytes_t> bytes = ResolveFilePath(path) ? LoadFile(path) : std::nullopt;
    std::u16string text;
    if (bytes) {
        // Joins two bytes to one character, the low byte first: 0x41 0x00 gives U+0041. The bound
        // on at + 1 leaves out a single byte at the end of an odd-sized file.
        for (std::size_t at = 0; at + 1 < bytes->size(); at += 2) {
            text += static_cast<char16_t>((*bytes)[at] | (*bytes)[at + 1] << 8);
        }
    }
    // The byte order mark is removed because callers join these texts, where it would end up in
    // the middle.
    if (!text.empty() && text.front() == u'\xFEFF') {
        text.erase(0, 1);
    }
    return text;
}

std::u16string wide_file(std::u16string_view name) {
    return wide_text_of(FindDataFile(CreateFileName(FILE_KIND::doc, name)));
}

/// The shipped advice, and what ended the run before when its log tells it. That log is still in its place: it is kept
/// aside only once the player goes on, and until then nothing may be written to it.
std::u16string report_text_of_last_run() {
    std::u16string text = wide_file(u"emergency.txt");
    if (const std::u16string cause = os::last_fatal_signal_line(wide_text_of(LogFilePathUnnamed())); !cause.empty()) {
        // The blank line is added only when there is advice for it to separate from the cause.
        text += (text.empty() ? u"" : u"\r\n\r\n") + cause;
    }
    return text;
}

void open_manual() {
    // An empty target means there is no manual to open, and the click does nothing.
    if (const std::u16string path = link_target(command::manual); !path.empty()) {
        os::open_path(path);
    }
}

} // namespace

start_answer_t ShowCrashRecovery() {
    dialog::dialog_t box(crash_recovery_dialog_id, ProductName(), {300, 184});
    add_controls(box, layout);
    box[report_text].text = report_text_of_last_run();
    box[start_button].is_default = true;
    box[start_button].on_click = [&] {
        // Cleared and stored before the box closes. Quit and cancel do not come through here, so
        // they leave the setting as it was.
        settings::safety().quit = false;
        settings::store(settings::option_t::SafetyQuit);
        box.end(start_button);
    };
    box[quit_button].on_click = [&] { box.end(quit_button); };
    box[manual_link].on_click = open_manual;
    box[mail_button].on_click = SendSupportMail;
    box.on_cancel = [&] { box.end(quit_button); };
    // Has to live for as long as run() does; it ends when the function returns, before the box
    // itself is destroyed.
    const dialog_keep_alive_scope_t keep_alive(box);
    return box.run() == start_button ? start_answer_t::go_on : start_answer_t::end_run;
}

void SendSupportMail() {
    // The clipboard is filled before the address is looked up, so the player has the log even when
    // there is no address to write to.
    window::set_clipboard_text(wide_text_of(LogFilePath()) + wide_file(u"support.txt"));
    const std::string address = network::server_address(network::server_t::support_mail);
    if (address.empty()) {
        return;
    }
    // Encodes the UTF-8 form of a text. Unencoded, an & in the product name would start a new
    // field of the mail address.
    const auto escaped = [](std::u16string_view text) { return utf8_to_wide(url_encode(wide_to_utf8(text))); };
    os::open_url(os::format(u"mailto:%s?subject=%s%s&body=%s", escaped(utf8_to_wide(address)), escaped(ProductName()),
                            escaped(system_message(subject_message)), escaped(system_message(body_message))));
}

} // namespace app
