/*
 * Checks how a kind and a name become a full path for reading or writing, and which names are
 * refused. Refusal gives an empty string; names that leave the base folder or are too long are
 * also logged.
 */
#include "foundation/files/file_kinds.h"

#include "foundation/files/base_folders.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/os/folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::StartsWith;

struct FileKinds : testing::Test {
    test::game_files_t files;
    test::log_capture_t log;
};

// A missing extension is added and a given one kept, and the dot in the folder v1.0 does not count
// as one. A plain name is used as it is, so its percent sign must not be taken for a format. A
// step up is allowed while the path stays inside the base folder.
TEST_F(FileKinds, BuildReadPaths) {
    const std::tuple<FILE_KIND, std::u16string_view, std::u16string_view> cases[] = {
        {FILE_KIND::compiled_script, u"title", u"@LOCALIZAE_POINT@|\\script\\title.scb"},
        {FILE_KIND::compiled_script, u"title.lua", u"@LOCALIZAE_POINT@|\\script\\title.lua"},
        {FILE_KIND::doc, u"manual", u"doc\\@LOCALIZAE_POINT@|\\manual"},
        {FILE_KIND::map_way_mesh, u"v1.0\\cave", u"mesh\\map\\v1.0\\caveway.x"},
        {FILE_KIND::plain, u"\\etc\\100%s", u"\\etc\\100%s"},
        {FILE_KIND::movie, u"..\\intro", u"movie\\..\\intro.avi"}};
    for (const auto& [kind, name, below] : cases) {
        EXPECT_EQ(CreateFileName(kind, name), os::program_folder().append(below));
    }
    EXPECT_EQ(CreateFileName(FILE_KIND::music, 7), os::program_folder() + u"music\\bgm07a.wav");
    // A kind outside the known range gives an empty path without a log entry.
    EXPECT_EQ(CreateFileName(FILE_KIND{28}, u"x"), u"");
    EXPECT_EQ(log.take(), "");
}

// The second extension is taken when its file exists, be it loose or packed under the fallback
// language. If neither exists, the path keeps the first choice.
TEST_F(FileKinds, FallBackOnlyWhenTheFirstChoiceIsMissing) {
    files.write("sound/loose.ogg", "");
    files.pack("a.pak", {test::packed_text(u"lang_en-US\\voice\\packed.ogg", "")});

    EXPECT_TRUE(CreateFileName(FILE_KIND::sound, u"loose").ends_with(u"loose.ogg"));
    EXPECT_TRUE(CreateFileName(FILE_KIND::voice, u"packed").ends_with(u"packed.ogg"));
    EXPECT_TRUE(CreateFileName(FILE_KIND::sound, u"missing").ends_with(u"missing.wav"));
}

TEST_F(FileKinds, BuildWritePaths) {
    const std::u16string documents = os::documents_folder();
    EXPECT_EQ(CreateWriteFileName(WRITE_KIND::save, 5), documents + u"HarbelinWorks\\folgrin_3\\save\\save005.dat");
    EXPECT_EQ(CreateWriteFileName(WRITE_KIND::temporary, u"up", u"file"), os::temp_folder() + u"up\\file.tmp");

    EXPECT_EQ(CreateWriteFileName(WRITE_KIND::import_save, 1), documents + u"save\\save001.dat");
    // The leading backslash is dropped, so the folder is joined with a single separator.
    SetImportBaseFolder(u"\\Earlier");
    EXPECT_EQ(CreateWriteFileName(WRITE_KIND::import_save, 1), documents + u"Earlier\\save\\save001.dat");
}

// Steps up are counted on the final path. Empty and single-dot parts add no depth, and in the last
// name taking out the marker joins two dots into a further step up.
TEST_F(FileKinds, RefuseNamesThatLeaveTheBaseFolder) {
    for (const char16_t* name : {u"..\\..\\x", u"../../x", u"a\\..\\..\\..\\x", u".\\\\..\\..\\x",
                                 u"@LOCALIZAE_POINT@|\\..\\..\\x", u"..\\.@LOCALIZAE_POINT@|\\.\\x"}) {
        EXPECT_EQ(CreateFileName(FILE_KIND::image, name), u"");
        EXPECT_EQ(CreateWriteFileName(WRITE_KIND::edit, name), u"");
        EXPECT_THAT(log.take(), StartsWith("error: CreateFileName: 80070005 "));
    }
}

// Windows' MAX_PATH of 260 includes the terminating null, which leaves 259 characters.
TEST_F(FileKinds, RefuseOverlongPaths) {
    EXPECT_NE(CreateFileName(FILE_KIND::plain, std::u16string(259, u'a')), u"");
    EXPECT_EQ(CreateFileName(FILE_KIND::plain, std::u16string(260, u'a')), u"");
    EXPECT_THAT(log.take(), StartsWith("error: CreateFileName: 8007007a "));
}

} // namespace
