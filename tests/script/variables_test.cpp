/*
 * Checks the binary block that keeps named pairs of numbers: its exact bytes, reading it back, and
 * the refusal of damaged input.
 */
#include "script/variables.h"

#include "support/damage.h"

#include <gmock/gmock.h>

namespace {

using namespace std::string_view_literals;

// The size 0x21 counts the whole block: 12 bytes of header, 10 for "Z" and 11 for the two-byte
// "é". The sv suffix keeps the zero bytes.
constexpr std::string_view block = "SCR \1\0\0\0\x21\0\0\0"
                                   "Z\0\5\0\0\0\0\0\0\0"
                                   "é\0\xff\xff\xff\xff\2\0\0\0"sv;

// Set in the reverse of the byte order that the block has.
script::variable_table_t table_of_block() {
    script::variable_table_t table;
    table.set("é", {-1, 2});
    table.set("Z", {5, 0});
    return table;
}

TEST(NamedValueBlock, HoldsTheEntriesInByteOrder) {
    EXPECT_EQ(os::as_text(WriteNamedValueBlock(table_of_block())), block);

    script::variable_table_t table;
    table.set("old", {1, 1});
    // Reading replaces the old entry and returns the bytes used, so a caller can go on behind the
    // block.
    EXPECT_EQ(ReadNamedValueBlock(table, os::as_bytes(std::string(block) + "the next chunk")), block.size());
    EXPECT_EQ(table, table_of_block());
}

TEST(NamedValueBlock, KeepsTheFirstOfTwoEntriesWithOneName) {
    script::variable_table_t table;
    ASSERT_TRUE(
        ReadNamedValueBlock(table, os::as_bytes("SCR \1\0\0\0\x20\0\0\0n\0\1\0\0\0\0\0\0\0n\0\2\0\0\0\0\0\0\0"sv)));
    EXPECT_EQ(table.get("n").first, 1);
}

TEST(NamedValueBlock, RefusesDamagedBlocks) {
    // A size of 11 is less than the header, 23 and 32 cut the second entry, and 34 runs past the
    // data.
    const std::pair<std::size_t, char> changes[] = {{3, '!'}, {8, 11}, {8, 23}, {8, 32}, {8, 34}};
    for (const auto& [position, byte] : changes) {
        std::string damaged(block);
        damaged[position] = byte;
        script::variable_table_t table = table_of_block();
        EXPECT_FALSE(ReadNamedValueBlock(table, os::as_bytes(damaged))) << position << ' ' << int{byte};
        EXPECT_THAT(table.entries(), testing::IsEmpty());
    }
    test::feed_damaged(os::as_bytes(block), [](os::byte_view_t bytes) {
        script::variable_table_t table;
        static_cast<void>(ReadNamedValueBlock(table, bytes));
    });
}

} // namespace
