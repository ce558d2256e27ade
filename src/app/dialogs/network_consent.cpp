#include "app/dialogs/shell_dialogs.h"
#include "data/locale/messages.h"
#include "platform/dialog/message_box.h"

namespace app {
namespace {

constexpr int consent_message = 112;
constexpr int question_caption = 237;

} // namespace

bool AskNetworkConsent() {
    return dialog::message_box(system_message(consent_message), system_message(question_caption),
                               dialog::icon_t::information, dialog::buttons_t::yes_no) == IDYES;
}

} // namespace app
