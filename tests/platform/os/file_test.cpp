/*
 * Tests path arithmetic, file access and the desktop's folders against real files in the sandbox.
 * Most files are laid out with test::write_file under native paths, and then looked up through os
 * functions with backslashes and often in another case. in_game turns a short name into a full
 * path, while text_of and names_of reduce a file or a listing to something that can be compared.
 * Tests that write through os functions check the outcome with the same helpers.
 */
#include "platform/os/file.h"

#include "platform/os/folders.h"
#include "platform/os/path.h"
#include "platform/support/file_faults.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Plain appending works because the program folder's path ends in a separator.
std::u16string in_game(std::u16string_view name) {
    return os::program_folder().append(name);
}

// An unreadable file gives "(none)", so it can't be mistaken for an empty one, which gives "".
std::string text_of(std::u16string_view name) {
    const auto bytes = os::read_file(in_game(name));
    return bytes ? std::string(os::as_text(*bytes)) : "(none)";
}

// Keeps the order in which the files were found, since some tests check the sorting.
std::vector<std::u16string> names_of(std::u16string_view pattern) {
    std::vector<std::u16string> names;
    for (const os::file_info_t& info : os::find_files(in_game(pattern))) {
        names.push_back(info.name);
    }
    return names;
}

TEST(Path, WorksOutDotsAndSeparators) {
    // A relative path may climb out of its start: in a\..\..\..\b the first .. cancels a, and the
    // other two stay. Below a root there is nowhere to climb, so \..\a is just \a.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"a/b\\\\c", u"a\\b\\c"}, {u"\\a\\.\\b\\..\\c\\", u"\\a\\c\\"},
        {u"\\..\\a", u"\\a"},      {u"a\\..\\..\\..\\b", u"..\\..\\b"},
        {u"a\\..", u""},           {u"", u""}};
    for (const auto& [path, normal] : cases) {
        EXPECT_EQ(os::normalize_path(path), normal);
    }
    EXPECT_EQ(os::combine_path(u"\\game", u"..\\x"), u"\\x");
    // A second path that starts at the root replaces the first one altogether.
    EXPECT_EQ(os::combine_path(u"\\game", u"/other"), u"\\other");
}

TEST(Path, FindsTheExtensionInTheLastComponentOnly) {
    EXPECT_EQ(os::extension_of(u"a.b\\c.tar.gz"), u".gz");
    EXPECT_EQ(os::extension_of(u"a.b\\c"), u"");
    // The dot here is followed by a space, and " Owl" must not pass for an extension.
    EXPECT_EQ(os::extension_of(u"Dr. Owl"), u"");
    EXPECT_EQ(os::with_extension(u"save\\save001.dat", u".bmp"), u"save\\save001.bmp");
}

TEST(Path, MatchesWildcards) {
    // As on Windows, *.* also matches a name without a dot. The pattern *ab*c needs a second try
    // on aabxbc: ab fails at the first letter, fits at the second, and the next star then takes
    // xb.
    const std::tuple<std::u16string_view, std::u16string_view, bool> cases[] = {{u"*.pak", u"Data.PAK", true},
                                                                                {u"*.pak", u"a.pak.old", false},
                                                                                {u"*.*", u"readme", true},
                                                                                {u"a?c", u"abc", true},
                                                                                {u"a?c", u"ac", false},
                                                                                {u"*ab*c", u"aabxbc", true},
                                                                                {u"", u"a", false},
                                                                                {u"a**", u"a", true}};
    for (const auto& [pattern, name, matches] : cases) {
        EXPECT_EQ(os::matches_wildcards(pattern, name), matches) << os::to_native_path(pattern);
    }
}

TEST(Path, AnySystemPathSurvivesTheRoundTrip) {
    EXPECT_EQ(os::from_native_path("/home/音/😀"), u"\\home\\音\\😀");
    // The second path is not valid UTF-8: it has a lone e9 byte and a sequence that breaks off.
    // The third has a backslash within a name, where it must not turn into a separator on the way
    // back.
    for (const std::string_view path : {"/home/音/😀"sv, "/caf\xe9/\xe2\x82"sv, "/back\\slash"sv}) {
        EXPECT_EQ(os::to_native_path(os::from_native_path(path)), path);
    }
}

TEST(File, ResolvesWithoutRegardToCaseAndPrefersTheExactName) {
    test::write_file(test::game_folder() / "Data/Étage.DAT", "floor");
    test::write_file(test::game_folder() / "Data/A.txt", "upper");
    test::write_file(test::game_folder() / "Data/a.txt", "lower");

    EXPECT_EQ(text_of(u"dATA\\étage.dat"), "floor");
    // The folder "missing" does not exist, so this works only if the dots are resolved in the text
    // before the disk is asked. Of A.txt and a.txt, the one spelled exactly as asked must win.
    EXPECT_EQ(text_of(u"missing\\..\\data/a.txt"), "lower");
    EXPECT_EQ(text_of(u"data\\A.txt"), "upper");
    EXPECT_EQ(os::file_info(in_game(u"data\\ÉTAGE.dat"))->name, u"Étage.DAT");
    EXPECT_EQ(text_of(u"data"), "(none)");
    // The sv suffix keeps the zero and what follows it. Cut at the zero, the name would wrongly
    // find a.txt, which exists.
    EXPECT_EQ(text_of(u"data\\a.txt\0.png"sv), "(none)");
}

TEST(File, FindsAFileMadeAfterItsFolderWasCached) {
    test::write_file(test::game_folder() / "old", "");
    // This miss makes the folder's listing known just before the folder changes, so an answer from
    // a stale listing would show in the next check.
    EXPECT_FALSE(os::file_exists(in_game(u"SOON")));
    test::write_file(test::game_folder() / "soon", "");
    EXPECT_TRUE(os::file_exists(in_game(u"SOON")));

    // Only the listing of a folder that has been at rest for a while is trusted.
    std::this_thread::sleep_for(3100ms);
    // By now the folder has rested long enough for its listing to be kept, yet the file made next
    // must still be noticed.
    EXPECT_FALSE(os::file_exists(in_game(u"LATER")));
    test::write_file(test::game_folder() / "later", "");
    EXPECT_TRUE(os::file_exists(in_game(u"LATER")));
}

TEST(File, ListsMatchesInOrder) {
    for (const char* name : {"sub/b.pak", "sub/C.PAK", "sub/a.pak", "sub/notes", "sub/d.pak/inner"}) {
        test::write_file(test::game_folder() / name, "12");
    }
    // Sorting ignores case, or C.PAK would come first. The entry d.pak is a folder, made by
    // writing the file inside it, and is listed like the files.
    EXPECT_THAT(names_of(u"SUB\\*.pak"), ElementsAre(u"a.pak", u"b.pak", u"C.PAK", u"d.pak"));
    EXPECT_THAT(names_of(u"sub\\NOTES"), ElementsAre(u"notes"));
    EXPECT_THAT(names_of(u"none\\*"), ElementsAre());
}

TEST(File, WritesIntoExistingFoldersOfAnyCaseAndMakesTheRest) {
    test::write_file(test::game_folder() / "Save/Slot.dat", "old");
    EXPECT_TRUE(os::write_file_atomically(in_game(u"save\\slot.DAT"), os::as_bytes("new")));
    EXPECT_TRUE(os::write_file_atomically(in_game(u"SAVE\\a\\b\\c"), os::as_bytes("deep")));

    // A second folder named save or SAVE would show up here.
    EXPECT_THAT(names_of(u"*"), ElementsAre(u"Save"));
    // The overwritten file keeps the spelling it had on disk, not the one it was written under.
    EXPECT_THAT(names_of(u"save\\*"), ElementsAre(u"a", u"Slot.dat"));
    EXPECT_EQ(text_of(u"Save\\Slot.dat"), "new");
    EXPECT_EQ(text_of(u"Save\\a\\b\\c"), "deep");
    // A file already stands where the folder would have to go.
    EXPECT_FALSE(os::make_folders(in_game(u"save\\slot.dat")));
}

TEST(File, AppendsSeeksAndRefusesToReadPastTheEnd) {
    os::file_t file;
    for (const char* piece : {"abc", "def"}) {
        // The second round opens the same object again without closing it, and "def" must land
        // after "abc".
        ASSERT_TRUE(file.open(in_game(u"log"), os::open_mode_t::append));
        EXPECT_TRUE(file.write(os::as_bytes(piece)));
    }
    ASSERT_TRUE(file.open(in_game(u"log"), os::open_mode_t::read));
    os::bytes_t two(2);
    EXPECT_TRUE(file.seek(3) && file.read(two));
    EXPECT_EQ(os::as_text(two), "de");
    // Only the "f" is left, and a read that can't fill its whole buffer fails instead of handing
    // over a part.
    EXPECT_FALSE(file.read(two));
    EXPECT_EQ(file.status().error, os::file_error_t::end_of_file);
}

TEST(File, ACopyIsWholeWithItsTimeOrLeavesTheTargetAlone) {
    // Counted in units of 100 ns since 1601: 12,591,158,400 seconds, less the 11,644,473,600 up to
    // 1970, give 946,684,800. The extra 1234 units are too small to show in whole seconds, but the
    // copy must keep them.
    const os::file_time_t new_year_2000{125'911'584'000'000'000 + 1234};
    test::write_file(test::game_folder() / "from", "new content");
    ASSERT_TRUE(os::set_write_time(in_game(u"from"), new_year_2000));
    EXPECT_EQ(new_year_2000.unix_seconds(), 946'684'800);

    bool copied = false;
    // Every round starts from an old target. Whichever operation fails, the target must hold all
    // of the new content or all of the old, and the listing shows that no temporary file stays
    // behind.
    const int faults = test::fail_each_file_operation(
        [] { test::write_file(test::game_folder() / "to", "old"); },
        [&] { copied = static_cast<bool>(os::copy_file(in_game(u"from"), in_game(u"to"))); },
        [&] {
            EXPECT_EQ(text_of(u"to"), copied ? "new content" : "old");
            EXPECT_THAT(names_of(u"*"), ElementsAre(u"from", u"to"));
        });
    EXPECT_EQ(faults, 7) << "open, read; open, write, flush, close, replace";
    // The last round had no fault, so the target is now a finished copy.
    EXPECT_EQ(os::file_info(in_game(u"to"))->write_time, new_year_2000);
}

TEST(File, RemovesTheTemporaryFilesThatStoppedWritesLeftButNotThoseBeingWritten) {
    // Only the first two may go. The third makes a folder whose name merely looks the part, and
    // the last lacks the beginning "fol".
    for (const char* name : {"fol12340000.tmp", "FOL9.TMP", "folder.tmp/inner", "notes.tmp"}) {
        test::write_file(test::game_folder() / name, "half");
    }
    os::file_t writing;
    ASSERT_TRUE(writing.open_temporary(os::program_folder()));
    // Closing the file does not give it up: it must still be there after the clean-up.
    ASSERT_TRUE(writing.close());
    EXPECT_EQ(os::remove_left_temporaries(os::program_folder()), 2);
    // The name of the one being written is drawn at random, so its place in the listing is not fixed.
    EXPECT_THAT(names_of(u"*"), UnorderedElementsAre(os::file_name(writing.path()), u"folder.tmp", u"notes.tmp"));
}

TEST(Folders, FollowTheDesktopConventions) {
    // The home folder may be reached through a symbolic link, so its real path is the one to
    // compare with.
    const std::u16string home = os::from_native_path(std::filesystem::canonical(test::home_folder()).native());
    EXPECT_EQ(os::config_folder(), home + u"\\.config\\");
    EXPECT_EQ(os::documents_folder(), home + u"\\Documents\\");

    test::write_file(test::home_folder() / ".config/user-dirs.dirs",
                     "# XDG_DOCUMENTS_DIR=\"/no\"\nXDG_DOCUMENTS_DIR=\"$HOME/My 書類\"\n");
    // The commented line is passed over, $HOME is filled in, and the answer given before the file
    // existed is not reused.
    EXPECT_EQ(os::documents_folder(), home + u"\\My 書類\\");

    // Without this variable, the program folder is the one that holds the executable.
    unsetenv("FOLGRIN_GAME_DIR");
    EXPECT_EQ(os::program_folder() + u"platform_os_tests", os::executable_path());
}

} // namespace
