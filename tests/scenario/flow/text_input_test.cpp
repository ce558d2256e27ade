/*
 * Builds the text input dialog from a request and works it as a user would, through typing, a
 * screenshot of the opened window and the accepted result.
 */
#include "scenario/flow/text_input.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/user.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/queue.h"

#include <gtest/gtest.h>

namespace {

using namespace scenario;

TEST(TextInput, OffersThePromptAndTheDefaultWithinTheLimit) {
    const INPUTTEXTINFO request{.prompt = u"あなたの名前は？ What is your name?", .text = u"Ren", .maximum_length = 8};
    const auto box = make_text_input_dialog(request);
    dialog::user_t user(*box);
    EXPECT_EQ(user[text_input_prompt].text, request.prompt);
    EXPECT_EQ(user[text_input_edit].text, u"Ren");

    // The limit counts characters, not bytes: "葵 of the" is exactly eight, so typing stops there
    // although the first one takes three bytes in UTF-8.
    EXPECT_TRUE(user.type(text_input_edit, u"葵 of the north"));
    EXPECT_EQ(user[text_input_edit].text, u"葵 of the");
    const auto shown = dialog::dialog_window_t::open(*box);
    ASSERT_TRUE(shown);
    window::dispatch_pending();
    shown->update();
    test::save_shot(test::window_pixels(shown->surface()), "text_input");
    user.accept();
    EXPECT_EQ(box->run(), IDOK);
}

} // namespace
