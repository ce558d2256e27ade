/*
 * Checks which copy of a file is found when several exist, loose or packed, in the folder of the
 * chosen language, the plain one or that of the fallback language. Most tests put files in place
 * through game_files_t and then ask by name, reading the content to tell the copies apart.
 * Language and mounted archives are shared state that a lookup uses, so the same name can lead to
 * another file after either has changed.
 */
#include "foundation/files/file_lookup.h"

#include "content/game_folder.h"
#include "foundation/files/archives.h"
#include "foundation/files/base_folders.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/language_folder.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/os/path.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using test::loaded_text;
using test::packed_text;

struct FileLookup : testing::Test {
    // The body runs after the members are constructed, so the language is chosen once the game
    // files have been set up.
    FileLookup() { SetLanguageFolder(u"lang_ja-JP"); }

    static std::string data(std::u16string_view name) { return loaded_text(CreateFileName(FILE_KIND::data, name)); }

    test::game_files_t files;
    test::log_capture_t log;
};

// Copies are added from worst to best, and each must win at once. Packed ones rank fallback,
// plain, language; loose ones rank the same way, and the worst loose copy still beats the best
// packed one. The French copy is the newest but belongs to no language in use, so only its full
// name reaches it.
TEST_F(FileLookup, EachBetterCopyDisplacesTheOneBefore) {
    // The better packed copies are older, and are mounted before and after the worse ones.
    files.pack("b.pak", {packed_text(u"lang_en-US\\data\\a.dat", "packed fallback", 3),
                         packed_text(u"lang_fr-FR\\data\\a.dat", "French", 9)});
    EXPECT_EQ(data(u"a"), "packed fallback");
    files.pack("a.pak", {packed_text(u"DATA\\A.DAT", "packed plain", 2)});
    EXPECT_EQ(data(u"a"), "packed plain");
    files.pack("c.pak", {packed_text(u"LANG_JA-jp\\data\\a.dat", "packed language", 1)});
    EXPECT_EQ(data(u"a"), "packed language");

    for (const std::string folder : {"lang_en-US/", "./", "lang_ja-JP/"}) {
        // The folder's name is also the content, so the text read back tells which copy was found.
        files.write(folder + "data/a.dat", folder);
        EXPECT_EQ(data(u"a"), folder);
    }
    EXPECT_EQ(loaded_text(u"lang_fr-FR\\data\\a.dat"), "French");
}

// For x the first archive has the newer entry, 5 against 1, for y the second has, and for z the
// times are equal, so the order of mounting decides.
TEST_F(FileLookup, TheNewerOfTwoEqualEntriesWinsAndThenTheFirstMounted) {
    files.pack("a.pak", {packed_text(u"d\\x", "a", 5), packed_text(u"d\\y", "a", 1), packed_text(u"d\\z", "a", 3)});
    files.pack("b.pak", {packed_text(u"d\\x", "b", 1), packed_text(u"d\\y", "b", 5), packed_text(u"d\\z", "b", 3)});
    EXPECT_EQ(loaded_text(u"d\\x") + loaded_text(u"d\\y") + loaded_text(u"d\\z"), "aba");
}

// Under Japanese the plain entry beats the English one, which is only the fallback. Choosing
// English reverses this without mounting again. A language folder counts only at the top of an
// archive: the one below doc is found by its full name but does not stand in for doc\x.
TEST_F(FileLookup, ArchivesFollowALanguageChosenAfterMounting) {
    files.pack("a.pak", {packed_text(u"lang_en-US\\x", "English"), packed_text(u"x", "plain"),
                         packed_text(u"doc\\lang_en-US\\x", "nested")});
    EXPECT_EQ(loaded_text(u"x"), "plain");

    SetLanguageFolder(u"lang_en-US");
    EXPECT_TRUE(PakReady());
    EXPECT_EQ(loaded_text(u"x"), "English");
    EXPECT_EQ(loaded_text(u"doc\\lang_en-US\\x"), "nested");
    EXPECT_FALSE(ResolveFilePath(u"doc\\x"));
}

// Case, slashes, dots and wildcards all lead to the same entry, and *.* also matches a name
// without a dot. Of the two entries that fit it, the first is returned. The name comes back in
// capitals, whatever spelling was packed.
TEST_F(FileLookup, FindsPackedFilesByAnySpelling) {
    files.pack("a.pak", {packed_text(u"data\\readme", "found", 77), packed_text(u"data\\zeta.dat", "last")});
    const std::u16string shouted = os::fold_name(ProgramFolder());
    for (const std::u16string& path : std::initializer_list<std::u16string>{
             shouted + u"Data\\ReadMe", u"data/readme", u"x\\..\\data\\.\\readme", u"data\\*.*", u"data\\r?ad*"}) {
        FileFindResult found;
        ASSERT_TRUE(ResolveFilePath(path, &found));
        EXPECT_EQ(std::tuple(found.name, found.size, found.write_time.ticks, found.packed),
                  std::tuple(u"README", 5u, 77u, true));
        EXPECT_EQ(loaded_text(path), "found");
    }
    // A leading or doubled backslash is not tidied away, a file cannot serve as a folder, and a
    // pattern needs at least one match.
    for (const char16_t* path : {u"\\data\\readme", u"data\\\\readme", u"data\\readme\\x", u"data\\*.png", u""}) {
        EXPECT_FALSE(ResolveFilePath(path));
    }
    // With false as the last argument only loose files are searched, so the packed one is not
    // found.
    EXPECT_FALSE(LocateFile(u"data\\readme", nullptr, false));
    EXPECT_EQ(log.take(), "");
}

// Without a result to fill, success would look like a readable file, so a folder is reported only
// where is_folder can tell them apart. An empty path fails either way.
TEST_F(FileLookup, ALooseFolderCountsOnlyWithAResult) {
    files.write("data/x", "");
    FileFindResult found;
    EXPECT_FALSE(ResolveFilePath(u"data"));
    EXPECT_TRUE(ResolveFilePath(u"data", &found) && found.is_folder);
    EXPECT_FALSE(ResolveFilePath(u"", &found));
}

// A limit beyond the end gives the whole file. An empty file is a success and differs from a
// missing one, the only case here that is logged.
TEST_F(FileLookup, ReadsUpToALimitAndLogsWhatIsMissing) {
    files.write("loose", "0123456789");
    files.pack("a.pak", {packed_text(u"packed", "0123456789"), packed_text(u"empty", "")});
    for (const char16_t* name : {u"loose", u"packed"}) {
        EXPECT_EQ(loaded_text(name, 4), "0123");
        EXPECT_EQ(loaded_text(name, 99), "0123456789");
    }
    EXPECT_EQ(loaded_text(u"empty"), "");
    EXPECT_EQ(loaded_text(u"missing"), "(none)");
    EXPECT_EQ(log.take(), "File not found. \"" + (test::game_folder() / "missing").string() + "\"\n");
}

// The files on disk are in Bmp, and that spelling must replace the bmp that was asked for. A
// packed file is shown where its plain loose copy would lie. Parts that do not exist, such as
// battle, keep the spelling they were given.
TEST_F(FileLookup, ShowsAPathAsThisSystemSpellsTheFileThatWasTried) {
    files.write("lang_en-US/Bmp/fallback.png", "");
    files.write("Bmp/plain.png", "");
    files.write("lang_ja-JP/Bmp/language.png", "");
    files.pack("a.pak", {packed_text(u"bmp\\packed.png", "")});
    const std::string folder = test::game_folder().string();
    const std::pair<std::u16string, std::string> cases[] = {
        {u"@LOCALIZAE_POINT@|\\bmp\\language.png", folder + "/lang_ja-JP/Bmp/language.png"},
        {u"@LOCALIZAE_POINT@|\\bmp\\plain.png", folder + "/Bmp/plain.png"},
        {u"@LOCALIZAE_POINT@|\\bmp\\fallback.png", folder + "/lang_en-US/Bmp/fallback.png"},
        {u"@LOCALIZAE_POINT@|\\bmp\\packed.png", folder + "/Bmp/packed.png"},
        {u"@LOCALIZAE_POINT@|\\bmp\\battle\\hud.png", folder + "/Bmp/battle/hud.png"},
        {ProgramFolder() + u"BMP\\PLAIN.PNG", folder + "/Bmp/plain.png"},
        {u"data\\x\\..\\btConfig.dat", folder + "/data/btConfig.dat"},
    };
    for (const auto& [path, shown] : cases) {
        EXPECT_EQ(os::to_utf8(ShownPath(path)), shown) << os::to_utf8(path);
    }
}

// The list runs from worst to best, and each file written must displace the one before. For the
// same language the folder at the top beats the one beside the file, and the plain file stands
// between the fallback and the chosen language.
TEST_F(FileLookup, LocalizesAPathAtTheTopOrBesideTheFile) {
    EXPECT_EQ(ResolveLocalizedPath(u"doc\\a"), std::nullopt);
    for (const char* better :
         {"doc\\lang_en-US\\a", "lang_en-US\\doc\\a", "doc\\a", "doc\\lang_ja-JP\\a", "lang_ja-JP\\doc\\a"}) {
        files.write(better, "");
        EXPECT_EQ(ResolveLocalizedPath(ProgramFolder() + u"doc\\a"), ProgramFolder() + TransCode(better).get());
    }
    // A path that already names a language folder is not localized again, even though a file was
    // written there.
    EXPECT_EQ(ResolveLocalizedPath(u"doc\\LANG_EN-us\\a"), std::nullopt);
}

// Each source file contains its own path, so the text shows which one was packed. Files of a
// language go into an archive of their own, lang_all.json stays loose, and .git is left out.
TEST_F(FileLookup, ReadsAGameFolderPackedFromSources) {
    const auto source = test::home_folder() / "source";
    for (const char* name : {"data/a.dat", "data/b.dat", "lang_ja-JP/data/b.dat", "lang_all.json", ".git/x"}) {
        test::write_file(source / name, name);
    }
    content::write_game_folder(ProgramFolder(), content::read_source_folder(os::from_native_path(source.native())));

    ASSERT_TRUE(files.mount());
    EXPECT_EQ(data(u"a"), "data/a.dat");
    EXPECT_EQ(data(u"b"), "lang_ja-JP/data/b.dat");
    EXPECT_TRUE(LocateFile(u"lang_all.json", nullptr, false));
    EXPECT_TRUE(LocateFile(u"game_ja-JP.pak", nullptr, false));
    EXPECT_FALSE(ResolveFilePath(u".git\\x"));
}

} // namespace
