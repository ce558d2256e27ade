/*
 * Fetches the site's rules, shows them in a dialog with a comment field and uploads the picture
 * once the player confirms. The rules act as a gate: without them, or with an answer that does not
 * start with an asterisk, a message appears and no dialog opens. The post handler keeps the site's
 * answer and ends the box with its own code, and report_post reads that answer after the dialog's
 * loop has ended.
 */
#include "app/dialogs/post_screenshot.h"

#include "app/dialogs/controls.h"
#include "app/network/info_site.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/strings/conversions.h"
#include "platform/dialog/message_box.h"
#include "platform/os/format.h"
#include "process/dialog_keep_alive.h"
#include "process/message_box.h"

#include <charconv>

namespace app {
namespace {

using enum dialog::kind_t;
using dialog::icon_t;

constexpr int rules_text = 1303;
constexpr int post_button = 1304;
constexpr int comment_edit = 1305;
constexpr int secret_box = 1306;
constexpr int post_command = 1433;
constexpr int longest_comment = 140;
constexpr int posted_code = 100;

constexpr int unreachable_message = 167;
constexpr int sending_message = 175;
constexpr int empty_comment_message = 176;
constexpr int confirm_message = 177;
constexpr int public_message = 178;
constexpr int secret_message = 179;

constexpr layout_row_t layout[] = {
    {text_view, rules_text, {8, 8, 264, 96}},
    {label, dialog::no_id, {8, 110, 264, 10}, {u"Comment", u"コメント"}},
    {edit, comment_edit, {8, 122, 264, 12}},
    {check_box, secret_box, {8, 140, 264, 10}, {u"Mark the post as secret", u"非公開で投稿する"}},
    {button, post_button, {136, 158, 66, 16}, {u"Post", u"投稿"}},
    {button, IDCANCEL, {206, 158, 66, 16}, {u"Cancel", u"キャンセル"}},
};

// An unknown message number gives an empty string, so callers need no check.
std::u16string message(int number) {
    return std::u16string(message_text_or_builtin(message_group_t::system, number).value_or(u""));
}

// The site's text is in code page 932 (Shift-JIS); it is turned into UTF-8 first and then into
// UTF-16.
std::u16string from_site(std::string_view text) {
    return utf8_to_wide(convert_code_page(932, 65001, text));
}

void show(std::u16string_view text, int caption, icon_t icon = icon_t::none) {
    dialog::message_box(text, system_message(caption), icon);
}

/// The first line: a status code up to the first space, then the site's message.
void report_post(const std::optional<std::string>& answer) {
    if (!answer || answer->empty()) {
        show(u"Error", message_caption::error, icon_t::error);
        return;
    }
    const std::string_view line = std::string_view(*answer).substr(0, answer->find_first_of("\r\n"));
    // Without a space, find gives npos and min cuts it to the line's length, so the whole line is
    // read as the code and the text stays empty. For "100 Thanks" space is 3, the code 100 and the
    // text "Thanks".
    const std::size_t space = std::min(line.find(' '), line.size());
    int code = 0;
    // A line that does not begin with a number leaves the code at 0, which ends in the last branch
    // below.
    std::from_chars(line.data(), line.data() + space, code);
    const std::u16string text = from_site(line.substr(std::min(space + 1, line.size())));
    // Exactly 100 is success and is silent when the site adds no text. Higher codes show the
    // site's own words as an error; lower ones get the general message, without the site's text.
    if (code == posted_code) {
        if (!text.empty()) {
            show(text, message_caption::information, icon_t::information);
        }
    } else if (code > posted_code) {
        show(text, message_caption::error, icon_t::error);
    } else {
        show(message(unreachable_message), message_caption::error, icon_t::error);
    }
}

} // namespace

void PostScreenshot(std::u16string_view path) {
    const std::optional<std::string> rules = network::InfoSiteGet(network::regulation_path);
    if (!rules) {
        show(message(unreachable_message), message_caption::error, icon_t::error);
        return;
    }
    // The asterisk marks an answer as the rules; anything else is shown as the site's own
    // explanation for not taking posts.
    if (!rules->starts_with("*")) {
        show(from_site(*rules), message_caption::error, icon_t::error);
        return;
    }
    dialog::dialog_t box(post_screenshot_dialog_id, ProductName(), {280, 182});
    add_controls(box, layout);
    box[rules_text].text = from_site(*rules);
    box[comment_edit].max_length = longest_comment;
    box[post_button].is_default = true;
    box.focus(comment_edit);
    // Declared outside the handler, because it is read after the box has ended.
    std::optional<std::string> answer;
    const auto post = [&] {
        const std::u16string comment = box[comment_edit].text;
        if (comment.empty()) {
            show(message(empty_comment_message), message_caption::information, icon_t::information);
            return;
        }
        const bool secret = box[secret_box].checked;
        const std::u16string question = os::format(
            u"%s\r\n%s\r\n%s", comment, message(secret ? secret_message : public_message), message(confirm_message));
        if (dialog::message_box(question, system_message(message_caption::question), icon_t::question,
                                dialog::buttons_t::yes_no_default_no) != IDYES) {
            // The box stays open with the comment as typed, so the player can change it and post
            // again.
            return;
        }
        // Locked before the request, since InfoSitePost returns only with the answer and one press
        // should give one post.
        box[post_button].enabled = false;
        box[comment_edit].enabled = false;
        box[rules_text].text = message(sending_message);
        http_form form;
        form.parameters = {{"comment", wide_to_acp(comment)}, {"secret", secret ? "1" : "0"}};
        form.files = {{.field = "ss", .path = std::u16string(path)}};
        answer = network::InfoSitePost(form);
        box.end(post_command);
    };
    // The handler refers to locals of this function; they outlive its use, as it is called from
    // within run().
    box[post_button].on_click = post;
    const dialog_keep_alive_scope_t keep_alive(box);
    // Cancel ends the box with another code, so nothing is reported when nothing was sent.
    if (box.run() == post_command) {
        report_post(answer);
    }
}

} // namespace app
