/*
 * Tests the registry functions, which keep their values in a text file under the sandbox's home
 * folder, and the lock that detects a second running instance. Tests write through the API and
 * compare the file's text, or plant a file and read it through the API. The custom key table is
 * cached in the process, so its tests clear that cache at both ends.
 */
#include "foundation/system/registry.h"

#include "foundation/system/product.h"
#include "platform/os/format.h"
#include "platform/support/file_faults.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <thread>

using namespace std::literals;
using testing::ElementsAre;

namespace {

std::filesystem::path settings_file() {
    return test::home_folder() / ".config/HarbelinWorks/folgrin_3/settings.txt";
}

std::string settings_text() {
    return std::string(os::as_text(test::read_file(settings_file())));
}

} // namespace

TEST(Registry, KeepsTypedValuesInAReadableFile) {
    ASSERT_TRUE(RegistryWriteDword(1, u"main", u"Volume"));
    ASSERT_TRUE(RegistryWriteText(u"voice", u"名前", u"あ b"));
    ASSERT_TRUE(RegistryWrite(u"main", u"Font", REG_BINARY, os::bytes_t{0, 0xab}));
    ASSERT_TRUE(RegistryWriteTyped({}, u"Empty", REG_BINARY, 5));
    // Names match without regard to case. This replaces the value in place and takes the new
    // spelling "volume", while the section keeps its first spelling, "main".
    ASSERT_TRUE(RegistryWriteDword(-3, u"MAIN", u"volume"));
    // A value without a section stands ahead of the first header, since below one it would belong
    // to that section. The 3 in hex(3) is REG_BINARY.
    EXPECT_EQ(settings_text(), "Empty=hex(3):\n[main]\nvolume=dword:-3\nFont=hex(3):00ab\n[voice]\n名前=text:あ b\n");

    EXPECT_EQ(RegistryReadDword(u"Main", u"VOLUME"), -3);
    EXPECT_EQ(RegistryReadText(u"voice", u"名前"), u"あ b");
    EXPECT_EQ(RegistryReadDword(u"main", u"Font"), std::nullopt);
    EXPECT_TRUE(RegistryValue({}, u"Empty"));
    EXPECT_FALSE(RegistryValue(u"voice", u"Volume"));
}

TEST(Registry, AnyNameAndTextSurvive) {
    // The name holds the file's own delimiters, a line break, something that looks like an escape,
    // a lone surrogate that UTF-8 cannot express, and a space at the end that trimming would lose.
    const std::u16string odd = u"[a=b]\r\n\\u0041 \xd800 ";
    ASSERT_TRUE(RegistryWriteText(odd, odd, odd));
    EXPECT_EQ(RegistryReadText(odd, odd), odd);

    // Three bytes are one and a half UTF-16 units with no terminator; a raw read must return them
    // unchanged.
    const os::bytes_t unterminated{'a', 0, 'b'};
    ASSERT_TRUE(RegistryWrite(u"main", u"Raw", REG_SZ, unterminated));
    EXPECT_EQ(RegistryRead(u"main", u"Raw", 3), unterminated);
}

TEST(Registry, NeverReadsPastTheBuffer) {
    ASSERT_TRUE(RegistryWrite(u"main", u"Record", REG_BINARY, os::bytes_t{1, 2, 3}));
    os::bytes_t buffer(4, 9);
    EXPECT_EQ(RegistryRead(u"main", u"Record", std::span(buffer).first(0)), std::nullopt);
    EXPECT_EQ(RegistryRead(u"main", u"Record", std::span(buffer).first(2)), std::nullopt);
    // A buffer too small for the value is left untouched, not filled in part.
    EXPECT_THAT(buffer, ElementsAre(9, 9, 9, 9));
    EXPECT_EQ(RegistryRead(u"main", u"Record", buffer), 3u);
    EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 9));

    // The number is the largest size accepted: 2 refuses the three-byte record, 3 returns it.
    EXPECT_EQ(RegistryRead(u"main", u"Record", 0), std::nullopt);
    EXPECT_EQ(RegistryRead(u"main", u"Record", 2), std::nullopt);
    EXPECT_EQ(RegistryRead(u"main", u"Record", 3), (os::bytes_t{1, 2, 3}));

    ASSERT_TRUE(RegistryWriteText(u"main", u"Long", std::u16string(longest_registry_text, u'x')));
    EXPECT_EQ(RegistryReadText(u"main", u"Long")->size(), longest_registry_text);
    ASSERT_TRUE(RegistryWriteText(u"main", u"Long", std::u16string(longest_registry_text + 1, u'x')));
    EXPECT_EQ(RegistryReadText(u"main", u"Long"), std::nullopt);
    // The overlong text is stored all the same; it is the text read that refuses it.
    EXPECT_TRUE(RegistryValue(u"main", u"Long"));
}

TEST(Registry, ADefaultIsWrittenOnlyOverAStoredValue) {
    // Deleting a value that does not exist counts as success.
    EXPECT_TRUE(RegistryDelete(u"main", u"Skip"));
    EXPECT_EQ(RegistryWriteDwordUnlessDefault(u"main", u"Skip", 1, 1), registry_write_t::skipped);
    // A skipped write must not even create the settings folder.
    EXPECT_FALSE(exists(settings_file().parent_path()));
    EXPECT_EQ(RegistryWriteDwordUnlessDefault(u"main", u"Skip", 0, 1), registry_write_t::written);
    // The default is written this time, because skipping it would leave the stored 0 in force.
    EXPECT_EQ(RegistryWriteDwordUnlessDefault(u"main", u"Skip", 1, 1), registry_write_t::written);
    EXPECT_EQ(RegistryReadDword(u"main", u"Skip"), 1);
    EXPECT_TRUE(RegistryDelete(u"main", u"skip"));
    EXPECT_FALSE(RegistryValue(u"main", u"Skip"));
}

TEST(Registry, ADamagedLineCostsOnlyItsOwnValue) {
    // A has a stray character after its number and "?" is no entry at all. The CRLF line ends and
    // the missing last one show what a rewrite evens out.
    const std::string text = "[main]\r\nA=dword:1x\r\n?\r\nB=dword:2\r\nC=hex(3):0a\r\nD=text:\\u0041";
    test::write_file(settings_file(), text);
    EXPECT_FALSE(RegistryValue(u"main", u"A"));
    ASSERT_TRUE(RegistryWriteDword(3, u"main", u"B"));
    // The unreadable lines survive the rewrite in their places; B alone changes its value.
    EXPECT_EQ(settings_text(), "[main]\nA=dword:1x\n?\nB=dword:3\nC=hex(3):0a\nD=text:\\u0041\n");

    // The results do not matter here: reading damaged variants of the file just has to come back
    // without a crash.
    test::feed_damaged(os::as_bytes(text), [](os::byte_view_t bytes) {
        test::write_file(settings_file(), bytes);
        for (const auto* name : {u"B", u"C", u"D"}) {
            (void)RegistryReadText(u"main", name);
        }
    });
}

TEST(Registry, AFailingDiskLeavesTheSettingsAsTheyWere) {
    ASSERT_TRUE(RegistryWriteDword(1, u"main", u"A"));
    // A write needs the old contents first, so a failed read must stop it too; carrying on as if
    // the file were empty would lose A.
    for (const auto operation : {os::file_operation_t::read, os::file_operation_t::write}) {
        {
            const test::file_faults_t fault(operation, os::file_error_t::device_error);
            EXPECT_FALSE(RegistryWriteDword(2, u"main", u"B"));
            EXPECT_FALSE(RegistryDelete(u"main", u"A"));
        }
        // The fault's scope has ended by now, as this check reads the file itself.
        EXPECT_EQ(settings_text(), "[main]\nA=dword:1\n");
    }
}

TEST(Registry, WritersDoNotUndoEachOther) {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i) {
        // Changing one value rewrites the whole file, so writers that overlapped without a lock
        // would drop each other's entries.
        threads.emplace_back([i] { RegistryWriteDword(i, u"main", os::format(u"V%d", i)); });
    }
    threads.clear();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(RegistryReadDword(u"main", os::format(u"V%d", i)), i);
    }
}

TEST(Registry, CustomKeysAreKeptOnceTheyCouldBeRead) {
    // 44 zero bytes are eleven 32-bit keys, so last_key lands at index 11 and completes a table of
    // 48 bytes.
    const auto store = [](int last_key, std::size_t extra_bytes) {
        RegistryWrite(u"custom", u"KeyCustom", REG_BINARY,
                      os::byte_writer_t().zeros(44).i32(last_key).zeros(extra_bytes).view());
    };
    ForgetCustomKeys();
    store(65, 1);
    // One byte too many makes the table unusable, and the key reads as 0. That result is not kept:
    // the proper table stored next is found.
    EXPECT_EQ(GetCustomKey(11), 0);
    store(66, 0);
    EXPECT_EQ(GetCustomKey(11), 66);
    store(67, 0);
    // The table with 66 is cached by now, so storing 67 has no effect until ForgetCustomKeys().
    EXPECT_EQ(GetCustomKey(11), 66);
    EXPECT_EQ(GetCustomKey(12), 0);
    ForgetCustomKeys();
}

TEST(Registry, AMissingCustomKeyTableIsNotSoughtOnEveryCall) {
    ForgetCustomKeys();
    EXPECT_EQ(GetCustomKey(0), 0);
    // The first lookup found no table. From here any file operation fails the test, while the
    // returned "none" lets the operation itself go on.
    const test::file_faults_t watch([](os::file_operation_t, std::u16string_view) {
        ADD_FAILURE() << "the settings file was opened again";
        return os::file_error_t::none;
    });
    EXPECT_EQ(GetCustomKey(1), 0);
    ForgetCustomKeys();
}

TEST(InstanceLock, OnlyTheFirstHolderRuns) {
    {
        const instance_lock_t first;
        EXPECT_FALSE(first.another_instance_runs());
        // A second lock in the same process already counts as another instance; the temporary is
        // gone at the end of the line.
        EXPECT_TRUE(instance_lock_t().another_instance_runs());
    }
    // The first holder's scope has closed, which frees the lock.
    EXPECT_FALSE(instance_lock_t().another_instance_runs());
}
