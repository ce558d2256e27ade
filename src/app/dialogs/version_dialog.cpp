/*
 * Puts the version box together from the product's version text and, if the account has a nickname
 * that is not empty, a line with that name, then runs it until it is closed.
 */
#include "app/dialogs/controls.h"
#include "app/dialogs/shell_dialogs.h"
#include "app/network/account.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/strings/conversions.h"
#include "platform/os/format.h"
#include "process/dialog_keep_alive.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int title_message = 216;
constexpr int signed_in_message = 173;
constexpr int version_text = 1200;
constexpr int icon_control = 1201;
constexpr std::size_t longest_text = 4096;

constexpr caption_t ok_caption{u"OK", u"OK"};

} // namespace

void ShowVersion() {
    dialog::dialog_t box(version_dialog_id, os::format(system_message(title_message), ProductName()), {220, 70});
    box.add(icon, icon_control, {8, 8, 24, 24}).value = static_cast<int>(dialog::icon_t::information);
    std::u16string text = ProductVersionText();
    if (const auto nickname = network::GetLoginParam("nickname"); nickname && !nickname->empty()) {
        // The limit applies to the nickname's line alone, not to the version text before it. The
        // nickname is held in the ANSI code page and is converted first.
        text += os::format(system_message(signed_in_message), acp_to_wide(*nickname)).substr(0, longest_text);
    }
    box.add(label, version_text, {40, 8, 172, 36}, text);
    box.add(button, IDOK, {82, 50, 56, 14}, ok_caption.text()).is_default = true;
    // Declared after the box, so it is destroyed before the box it refers to.
    const dialog_keep_alive_scope_t keep_alive(box);
    box.run();
}

} // namespace app
