/*
 * Asks one yes-or-no question from the message table and answers true only for Yes, so closing the
 * box any other way counts as a refusal.
 */
#include "app/dialogs/shell_dialogs.h"
#include "data/locale/messages.h"
#include "platform/dialog/message_box.h"
#include "process/message_box.h"

namespace app {
namespace {

constexpr int consent_message = 112;

} // namespace

bool AskNetworkConsent() {
    return dialog::message_box(system_message(consent_message), system_message(message_caption::question),
                               dialog::icon_t::information, dialog::buttons_t::yes_no) == IDYES;
}

} // namespace app
