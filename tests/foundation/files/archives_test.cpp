/*
 * Mounts archives from the game folder and reads their entries back, both well-formed ones and
 * ones broken in a single respect. Most of the broken ones come from sketch_t, whose defaults make
 * a valid archive with one entry, so that a test changes one field and leaves the rest intact.
 * Faults in the header or directory must show in mount(), faults in an entry's data only when it
 * is read, and both must reach the log.
 */
#include "foundation/files/archives.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using namespace std::literals;
using test::loaded_text;
using test::packed_text;
using testing::AllOf;
using testing::HasSubstr;

/// A deflate stream of one stored block.
os::bytes_t stored(os::byte_view_t bytes, bool last = true) {
    // The block is a flag for the last block, the length, the length's complement and the bytes as
    // they are. The length has 16 bits, so the input must stay below 65536 bytes; the deepest
    // directory built here, 1001 entries of 54 bytes, does.
    const auto size = static_cast<std::uint16_t>(bytes.size());
    return os::byte_writer_t().u8(last).u16(size).u16(~size).bytes(bytes).take();
}

/// An archive of one entry, laid out here field by field and so independent of the archive writer.
struct sketch_t {
    // The sv suffix keeps the null inside the literal; without it the view would end at the K. The
    // same holds for the names, which need their terminator in the file.
    std::string_view magic = "PAK\0"sv;
    std::uint16_t reserved = 0;
    std::uint32_t top_count = 1;
    std::uint32_t extra_directory_size = 0;
    bool directory_ends = true;
    int nesting = 0;
    std::string_view name = "x\0"sv;
    std::uint64_t offset = 0;
    std::uint64_t size = 5;
    os::bytes_t data = stored(os::as_bytes("hello"));

    os::bytes_t bytes() const {
        os::byte_writer_t directory;
        for (int i = 0; i < nesting; ++i) {
            // A folder entry holds its number of children, here 1, where a file has its size. Each
            // one therefore contains just the entry that follows it.
            directory.u64(0).u64(1).u64(0).u32(0x10).zeros(24).text("d\0"sv);
        }
        directory.u64(offset).u64(size).u64(data.size()).u32(0x20).u64(1).u64(2).u64(3).text(name);
        const os::bytes_t packed = stored(directory.view(), directory_ends);

        os::byte_writer_t file;
        file.text(magic).u16(20).u16(9).u16(0).u16(reserved).u32(9).zeros(4);
        // The directory's unpacked size is stated as larger than it is when extra_directory_size
        // is set, while the packed size stays true.
        file.u32(32).u32(9).u32(top_count).u32(directory.size() + extra_directory_size).u32(packed.size()).u32(9);
        return file.zeros(8).bytes(packed).bytes(data).take();
    }
};

struct Archives : testing::Test {
    test::game_files_t files;
    test::log_capture_t log;
};

// Having nothing to mount makes mount() return false, yet the archives count as ready and a search
// simply finds nothing.
TEST_F(Archives, NoneIsReadyAtOnce) {
    EXPECT_FALSE(files.mount());
    EXPECT_TRUE(PakReady());
    EXPECT_EQ(PakFind(u"x"), std::nullopt);
}

TEST_F(Archives, ReadsTheDocumentedLayoutWithNamesInTheCodePage) {
    // The second byte of this character is a backslash.
    files.write("a.pak", sketch_t{.nesting = 2, .name = "\x95\x5c\0"sv}.bytes());
    ASSERT_TRUE(files.mount());
    EXPECT_EQ(loaded_text(u"d\\d\\表"), "hello");
    EXPECT_EQ(PakFind(u"d\\d\\表")->write_time.ticks, 3u);
    EXPECT_TRUE(PakReady());
}

// The same members in another order must give identical bytes. Names are compared without regard
// to case, and both slashes separate folders. The clashes are a second file a, a file in place of
// the folder b, and a folder in place of the file b\c.
TEST_F(Archives, TheWriterGivesTheSameBytesForTheSameFilesAndRefusesClashes) {
    const std::vector<content::archive_file_t> members = {packed_text(u"b\\表", "1", 4), packed_text(u"a", "2", 5),
                                                          packed_text(u"b/c", "3", 6)};
    const os::bytes_t archive = content::write_archive(members, os::shift_jis);
    EXPECT_EQ(content::write_archive({members[2], members[0], members[1]}, os::shift_jis), archive);

    files.write("a.pak", archive);
    ASSERT_TRUE(files.mount());
    EXPECT_EQ(loaded_text(u"B\\表") + loaded_text(u"a") + loaded_text(u"b\\C"), "123");
    EXPECT_EQ(PakFind(u"b\\c")->write_time.ticks, 6u);

    for (const std::u16string_view clash : {u"A", u"b", u"b\\c\\d"}) {
        EXPECT_THROW(std::ignore =
                         content::write_archive({members[0], members[1], members[2], {std::u16string(clash)}}),
                     std::invalid_argument)
            << os::to_utf8(clash);
    }
}

// A good archive, c.pak, lies beside the bad one throughout. mount() must report the failure and
// still make the good one readable. An entry's name has to be a single component: 0xb1 is a whole
// character in Shift-JIS, so the backslash after it is a real separator, unlike the one inside the
// two-byte character above. The offset would wrap around if the packed size were added to it, and
// the low 32 bits of 0x100000005 are the correct size 5, so a check in 32 bits would miss it.
TEST_F(Archives, ABadOneIsLoggedAndSkipped) {
    files.pack("c.pak", {packed_text(u"later", "mounted")});
    const std::pair<os::bytes_t, const char*> cases[] = {
        {{'P', 'A', 'K', 0}, "The file is cut short."},
        {sketch_t{.magic = "PAKK"}.bytes(), "The file is no archive."},
        {sketch_t{.reserved = 1}.bytes(), "The header is not understood."},
        {sketch_t{.top_count = 0xffffffff}.bytes(), "The directory is cut short."},
        {sketch_t{.extra_directory_size = 0x7fffffff}.bytes(), "impossible size"},
        {sketch_t{.extra_directory_size = 1}.bytes(), "Data error(-3)"},
        {sketch_t{.directory_ends = false}.bytes(), "Buf error(-5)"},
        {sketch_t{.nesting = 1000}.bytes(), "nested too deeply"},
        {sketch_t{.name = "x"}.bytes(), "The directory is cut short."},
        {sketch_t{.name = "..\\x\0"sv}.bytes(), "bad name"},
        {sketch_t{.name = "\x82\xa0\\..\0"sv}.bytes(), "bad name"},
        {sketch_t{.name = "\xb1\\x\0"sv}.bytes(), "bad name"},
        {sketch_t{.offset = ~0ull}.bytes(), "does not fit"},
        {sketch_t{.size = 0x100000005}.bytes(), "does not fit"}};
    for (const auto& [bytes, complaint] : cases) {
        files.write("b.pak", bytes);
        EXPECT_FALSE(files.mount());
        // The archive's path as this system spells it.
        EXPECT_THAT(log.take(),
                    AllOf(HasSubstr(complaint), HasSubstr("\"" + (test::game_folder() / "b.pak").string() + "\"")));
        EXPECT_FALSE(PakFind(u"x"));
        EXPECT_EQ(loaded_text(u"later"), "mounted");
    }
}

// The directory is in order in these archives, so mounting succeeds and the fault appears only
// when the entry is unpacked. The data holds 5 bytes, so stated sizes of 6 and 4 fail on either
// side. In the last case all 5 bytes arrive, but the stream never marks its end.
TEST_F(Archives, ADamagedEntryFailsAndIsLogged) {
    const std::pair<sketch_t, const char*> cases[] = {{{.data = {7, 7, 7}}, "Data error(-3)"},
                                                      {{.size = 6}, "shorter than its size"},
                                                      {{.size = 4}, "longer than its size"},
                                                      {{.data = stored(os::as_bytes("hello"), false)}, "does not end"}};
    for (const auto& [sketch, complaint] : cases) {
        files.write("a.pak", sketch.bytes());
        EXPECT_TRUE(files.mount());
        EXPECT_EQ(loaded_text(u"x"), "(none)");
        EXPECT_THAT(log.take(), HasSubstr(complaint));
    }
}

// Nothing is expected of the results, since damage may leave an archive readable or not; the test
// is that mounting and reading return at all. One sample is stored, the other comes from the
// writer.
TEST_F(Archives, SurviveDamage) {
    const auto mount_and_read = [&](os::byte_view_t bytes) {
        files.write("a.pak", bytes);
        files.mount();
        std::ignore = ReadPakEntry(u"d\\x");
    };
    test::feed_damaged(sketch_t{.nesting = 1}.bytes(), mount_and_read);
    test::feed_damaged(content::write_archive({packed_text(u"d\\x", "abcabcabcabcabcabc")}), mount_and_read);
}

TEST_F(Archives, SeveralThreadsReadLargeEntriesAtOnce) {
    std::vector<content::archive_file_t> members{{u"音1"}, {u"音2"}, {u"音3"}};
    std::mt19937 random;
    for (content::archive_file_t& member : members) {
        member.bytes.resize(300'000);
        // Values below 64 use 6 of 8 bits, so the data can be compressed but is far from uniform.
        // The generator has its default seed, which makes the bytes the same in every run.
        std::ranges::generate(member.bytes, [&] { return random() % 64; });
    }
    files.pack("a.pak", members);

    // Declared after members, the threads are joined before the bytes they compare with are
    // destroyed.
    std::vector<std::jthread> readers;
    for (const content::archive_file_t& member : members) {
        readers.emplace_back([&] {
            for (int round = 0; round < 10; ++round) {
                // Comparing inside EXPECT_TRUE keeps a failure from printing 300,000 bytes twice.
                EXPECT_TRUE(ReadPakEntry(member.path) == member.bytes);
            }
        });
    }
}

} // namespace
