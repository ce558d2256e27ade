/*
 * Checks how language descriptions are read from lang_*.json files and how one of them is chosen.
 * The tests write such files into the game folder, call load_localize_info() and compare the
 * result, including its lists of errors and warnings. For the short case, describe() puts one
 * description under id 1033 and loads it. The last test looks at the state that a language scope
 * has loaded for the whole program instead of at a fresh load.
 */
#include "data/locale/localize_info.h"

#include "data/support/language.h"
#include "foundation/files/language_folder.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace INTERNATIONAL {
namespace {

using namespace testing;

void install(const char* name, std::string_view text) {
    test::write_file(test::game_folder() / name, text);
}

// The text is pasted in as a raw JSON value, so it may be an object, an alias or something broken.
// lang_a.json is overwritten each time, while other installed files stay.
LocalizeInfoEx describe(const std::string& language) {
    install("lang_a.json", R"({"1033":)" + language + "}");
    return load_localize_info();
}

std::string repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) {
        all += text;
    }
    return all;
}

// Several values need conversion: 1041.0 is read as 1041, 75.9 as 75, 384 as its low byte 128, and
// the one-element wrap list sets the first entry and leaves the second true.
constexpr const char* japanese = R"({"langid": 1041.0, "caption": "日本語", "tag": "ja-JP", "codepage": 932,
    "clocale": "JPN_JPN", "wrap": [false], "worddivider": false, "halfwidth": true, "density": 75.9, "space": 0.25,
    "font": {"charset": 384, "consolesize": 12, "monomessage": true, "condensedinterfacep": false}})";

TEST(LocalizeInfo, WithoutFilesIsBuiltInEnglish) {
    const LocalizeInfoEx info = load_localize_info();
    EXPECT_THAT(info.errors, ElementsAre("lang_*.json:The file cannot be found."));
    EXPECT_THAT(info.warnings, IsEmpty());
    EXPECT_EQ(info.folder, u"lang_en-US");
    EXPECT_THAT(info.console, ElementsAre(FontEntry{"Consolas", 400}));
    EXPECT_THAT(info.proportional, ElementsAre(FontEntry{"Trebuchet MS", 400}));
}

TEST(LocalizeInfo, ReadsADescription) {
    const LocalizeInfoEx info = describe(japanese);
    EXPECT_THAT(info.errors, IsEmpty());
    EXPECT_THAT(std::tie(info.caption, info.folder, info.langid, info.lcid, info.codepage, info.resource_language),
                FieldsAre(u"日本語", u"lang_ja-JP", 1041, 1041U, 932, resource_language_t::japanese));
    EXPECT_THAT(std::tie(info.clocale_ansi, info.clocale_utf8), FieldsAre("JPN_JPN.932", "JPN_JPN.UTF8"));
    EXPECT_THAT(std::tie(info.wrap, info.worddivider, info.halfwidth, info.density, info.space),
                FieldsAre(ElementsAre(false, true), false, true, 75U, 0.25F));
    EXPECT_THAT(std::tie(info.charset, info.consolesize, info.monomessage, info.condensedinterfacep),
                FieldsAre(128, 12, true, false));
    // The western defaults are for character set 0 only.
    EXPECT_THAT((std::vector{info.proportional, info.monospace, info.console}), Each(IsEmpty()));
}

TEST(LocalizeInfo, KeysOfTheWrongTypeCountAsAbsent) {
    const LocalizeInfoEx info =
        describe(R"({"worddivider": 0, "wrap": 0, "codepage": "932", "density": true, "tag": 5, "font": []})");
    // A 0 is not taken as false, nor "932" as a number; each such key keeps its default.
    EXPECT_THAT(std::tie(info.worddivider, info.wrap, info.codepage, info.density, info.tag),
                FieldsAre(true, Each(true), 1252, 50U, u"en-US"));
    EXPECT_THAT(info.console, ElementsAre(FontEntry{"Lucida Console"}));
    EXPECT_THAT(describe(R"({"wrap": false})").wrap, Each(false));
}

TEST(LocalizeInfo, ReadsFontLists) {
    const LocalizeInfoEx info = describe(R"({"font": {"monospace_wo_anti": "F", "monostep": {"face": "G"},
        "condensed": ["A", {"face": "B", "weight": 700}, {"weight": 300}, 5]}})");
    // Entries without a face, and ones that are neither text nor object, are dropped. A missing
    // weight counts as 400.
    EXPECT_THAT(info.condensed, ElementsAre(FontEntry{"A", 400}, FontEntry{"B", 700}));
    EXPECT_THAT(info.console, ElementsAre(FontEntry{"F"}));
    EXPECT_THAT(info.monostep, ElementsAre(FontEntry{"G"}));
}

TEST(LocalizeInfo, ListsInstalledLanguagesByCaption) {
    install("lang_a.json", "\xEF\xBB\xBF"
                           R"({
        "1": {"langid": 1041, "caption": "日本語", "tag": "ja-JP"},
        "2": {"langid": 1033, "caption": "English", "tag": "en-US"},
        "3": {"langid": 1031, "caption": "No content", "tag": "de-DE"},
        "4": {"caption": "No id", "tag": "en-US"}})");
    // A language is listed if its content is there, as a folder or a .pak file. German has just a
    // plain file with the folder's name and entry 4 has no id, so both stay out.
    install("lang_ja-JP/file", "");
    install("game_en-US.pak", "");
    install("lang_de-DE", "a file, where a folder is wanted");
    EXPECT_THAT(load_localize_info().languages,
                ElementsAre(LanguageEntry{u"English", 1033}, LanguageEntry{u"日本語", 1041}));
}

TEST(LocalizeInfo, PrefersTheStoredChoiceThenTheSystemsThenEnglishThenJapanese) {
    setenv("LANG", "zh_CN.UTF-8", 1);
    RegistryWriteDword(1036, u"main", u"Language");
    std::string members = R"("1": {"tag": "1"})";
    // Each round adds a language that is preferred to all before it, so the ids run from the last
    // resort to the first choice: any other, Japanese, English, the system's Chinese, the stored
    // 1036.
    for (const std::string id : {"1", "1041", "1033", "2052", "1036"}) {
        members += ",\"" + id + R"(": {"tag": ")" + id + "\"}";
        install("lang_a.json", "{" + members + "}");
        EXPECT_EQ(load_localize_info().tag, os::from_utf8(id));
    }
    // The stored number is checked in full: 0x10000 + 1036 has 1036 in its low 16 bits and is
    // still refused, which leaves the system's language.
    for (const std::int32_t unusable : {0, 0x10000 + 1036, -1}) {
        RegistryWriteDword(unusable, u"main", u"Language");
        EXPECT_EQ(load_localize_info().tag, u"2052");
    }
}

TEST(LocalizeInfo, FollowsAliasesOneLevel) {
    install("lang_b.json", R"({"1028": {"langid": 1028}, "again": "1028", "1041": {"langid": 1041}})");
    EXPECT_EQ(describe(R"("1028")").resource_language, resource_language_t::traditional_chinese);
    EXPECT_EQ(describe("1028").langid, 1028);
    // An alias to nothing takes 1033 out of the choice, and the Japanese entry is used. An alias
    // to an alias is an error instead and ends in built-in English.
    EXPECT_EQ(describe(R"("nowhere")").langid, 1041);
    for (const char* broken : {R"("again")", "0", "null"}) {
        const LocalizeInfoEx info = describe(broken);
        EXPECT_THAT(info.errors, ElementsAre("Localaize data is not object."));
        EXPECT_EQ(info.langid, 1033);
    }
}

TEST(LocalizeInfo, WarnsOfBadFilesAndGoesOn) {
    install("lang_b.json", R"({"1033": {"tag": "second"}})");
    install("lang_c.json", "{\n?");
    install("lang_d.json", "[]");
    // Nesting this deep has to end in a warning, not in an exhausted stack. The 99 lists in
    // lang_h.json, 100 levels with the object around them, are still accepted.
    install("lang_e.json", repeated(R"({"a":)", 100'000));
    install("lang_f.json", R"({"1": 1e999})");
    install("lang_g.json/a folder", "");
    install("lang_h.json", R"({"2":)" + repeated("[", 99) + repeated("]", 99) + "}");
    const LocalizeInfoEx info = describe(R"({"tag": "first"})");
    EXPECT_EQ(info.tag, u"first");
    EXPECT_THAT(info.errors, IsEmpty());
    EXPECT_THAT(info.warnings,
                ElementsAre("lang_b.json:Language IDs must be unique.",
                            StartsWith("lang_c.json:syntax error at line 2 near: "), "lang_d.json:Root is not object.",
                            StartsWith("lang_e.json:syntax error"), "lang_f.json:A number is too large."));
}

TEST(LocalizeInfo, SurvivesDamagedFiles) {
    // The alias from 1033 to 1041 is part of the text, so damage can hit that path too.
    const std::string valid = R"({"1033": 1041, "1041":)" + std::string(japanese) + "}";
    test::feed_damaged(os::as_bytes(valid), [](os::byte_view_t bytes) {
        install("lang_a.json", os::as_text(bytes));
        EXPECT_TRUE(load_localize_info().folder.starts_with(u"lang_"));
    });
}

TEST(LocalizeInfo, IsLoadedOnceAndAppliedToFilesAndNarrowText) {
    const test::language_scope_t language(R"({"tag": "zh-CN", "codepage": 936})");
    EXPECT_EQ(GetLanguageFolder(), u"lang_zh-CN");
    EXPECT_EQ(os::thread_code_page(), 936U);
    // A file added after the load changes nothing: GetLocalizeInfo() returns what was loaded
    // before.
    install("lang_test.json", "{}");
    EXPECT_EQ(GetLocalizeInfo().tag, u"zh-CN");
}

} // namespace
} // namespace INTERNATIONAL
