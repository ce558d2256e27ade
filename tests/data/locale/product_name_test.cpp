/*
 * Checks the product name and the version text, first without a language and then with one that
 * supplies a subtitle and its own format.
 */
#include "data/locale/product_name.h"

#include "data/locale/messages.h"
#include "data/support/language.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

TEST(ProductName, TheVersionTextShowsARevisionAsALetter) {
    const test::language_scope_t language;
    EXPECT_EQ(ProductName(), u"folgrin_3");
    // The second number is padded to two digits; a third of 0 adds nothing and 2 adds "b".
    EXPECT_EQ(ProductVersionText({u"Name", u"Notice", {1, 2, 0}}), u"Name Ver.1.02\nNotice");
    EXPECT_EQ(ProductVersionText({u"Name", u"", {1, 12, 2}}), u"Name Ver.1.12b\n");
}

TEST(ProductName, ALanguageAddsASubtitleAndCannotCrashTheVersionText) {
    const test::language_scope_t language(R"({"tag": "ja-JP"})");
    std::string texts;
    for (int number = 0; number < 148; ++number) {
        // Number 53 is the format and 148 the subtitle. Each %d or %s takes the next value
        // whatever its kind, and %n stays as plain text.
        texts += number == 53 ? R"("%d %s%n %s",)" : R"("",)";
    }
    test::write_file(test::game_folder() / "lang_ja-JP/data/local.json", R"({"system": [)" + texts + R"("体験版"]})");
    reset_messages();

    EXPECT_EQ(ProductName(), u"folgrin_3 体験版");
    EXPECT_EQ(ProductVersionText({u"Name", u"", {3, 4, 0}}), u"Name 3%n 4");
}
