/*
 * Checks how font sets are built from a language description. Each test opens a language scope
 * with JSON text, asks for sets by id and compares them with expected values, for which record()
 * builds single entries. The sets compared in full hold four entries: regular and bold, then both
 * again with quality 3 in place of 4.
 */
#include "data/locale/font_sets.h"

#include "data/support/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testing;
using enum font_set_id_t;

font::description_t record(std::u16string face, std::int32_t weight, std::uint8_t quality, std::uint8_t charset,
                           std::uint8_t pitch_and_family, std::uint32_t flags) {
    return {{.weight = weight,
             .charset = charset,
             .quality = quality,
             .pitch_and_family = pitch_and_family,
             .face_name = std::move(face)},
            flags};
}

TEST(FontSets, TakeTheFirstInstalledFaceElseTheLast) {
    const test::language_scope_t language(R"({"font": {"charset": 128,
        "condensed": ["Absent", {"face": "Noto Sans CJK JP", "weight": 500}, "Last"],
        "proportional": ["Absent", {"face": "Last", "weight": 800}],
        "traditional": {"face": "0123456789012345678901234567890123456789", "weight": -2147483648}}})");
    // Bold adds 300 to the weight and stays within 100 to 900: 500 gives 800, 800 gives 900, and
    // the lowest integer gives 100.
    EXPECT_EQ(font_set(condensed)[1], record(u"Noto Sans CJK JP", 800, 4, 128, 0x22, 3));
    EXPECT_THAT(font_set(proportional),
                ElementsAre(record(u"Last", 800, 4, 128, 0x22, 3), record(u"Last", 900, 4, 128, 0x22, 3),
                            record(u"Last", 800, 3, 128, 0x22, 3), record(u"Last", 900, 3, 128, 0x22, 3)));
    // The 40 digits are cut to 31, as a Windows face name has room for 32 characters with its
    // terminator.
    EXPECT_EQ(font_set(traditional)[1], record(u"0123456789012345678901234567890", 100, 4, 128, 0x12, 3));
    EXPECT_EQ(font_set(console)[3], record(u"", 700, 3, 128, 0x31, 0));
    EXPECT_EQ(font_set(standard)[0], record(u"Arial", 400, 4, 0, 0, 0));
}

TEST(FontSets, MonospaceHasItsOwnFaceWithoutAntiAliasing) {
    const test::language_scope_t language(
        R"({"font": {"monospace": "Smooth", "monospace_wo_anti": {"face": "Crisp", "weight": 50}}})");
    // The regular weight is taken as given, so 50 stays 50, and its bold form is 350.
    EXPECT_THAT(font_set(monospace),
                ElementsAre(record(u"Smooth", 400, 4, 0, 0x30, 0), record(u"Smooth", 700, 4, 0, 0x30, 0),
                            record(u"Crisp", 50, 3, 0, 0x30, 0), record(u"Crisp", 350, 3, 0, 0x30, 0)));
}

TEST(FontSets, RolesFollowTheLanguagesSwitches) {
    // Addresses are compared, so a role has to be the very set it stands for, not an equal copy.
    const auto roles = [] { return std::vector{&font_set(message), &font_set(interface_m), &font_set(interface_p)}; };
    {
        const test::language_scope_t language("{}");
        EXPECT_THAT(roles(), ElementsAre(&font_set(proportional), &font_set(condensed), &font_set(condensed)));
    }
    const test::language_scope_t language(
        R"({"font": {"monomessage": true, "monointerfacem": true, "condensedinterfacep": false}})");
    EXPECT_THAT(roles(), ElementsAre(&font_set(monospace), &font_set(monospace), &font_set(proportional)));
    // Ids below and above the range still give a set, here the monospace one.
    EXPECT_EQ(&font_set(font_set_id_t{-1}), &font_set(monospace));
    EXPECT_EQ(&font_set(font_set_id_t{9}), &font_set(monospace));
}

TEST(FontSets, MonostepListDropsEmptyNames) {
    const test::language_scope_t language(R"({"font": {"monostep": ["", "明朝"]}})");
    EXPECT_THAT(monostep_face_list(), ElementsAre(u"明朝"));
}

} // namespace
