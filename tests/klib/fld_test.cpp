/*
 * Checks how a table of fixed-size records loads from a file in the test's game folder: header
 * checks, decoding, sorting, lookup by key, load state and damaged input. Most tests build a file
 * as bytes, by hand or with content::write_fld, store it with put_rows and open it by name through
 * fld_t<row_t>. A table loads on first use and then keeps its result, so the file must be in place
 * before the first read. Expected errors are read back from a log capture.
 */
#include "content/fld_writer.h"
#include "foundation/support/log_capture.h"
#include "klib/fld.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace velmora {
namespace {

using os::bytes_t;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// A record of ten bytes: the id in bytes 0 to 3, the name in bytes 6 to 9, and bytes 4 and 5 in no
// field. The order is not part of the file; it stays 0 unless recorde_order fills it in at load.
struct row_t {
    std::int32_t id = 0;
    std::int32_t order = 0;
    std::string name;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 10;
    // Taking self as auto& lets this one field list bind to a const row as well as to a mutable
    // one.
    static void fld_fields(auto& self, auto&& field) {
        field(0, self.id);
        field(6, self.name, 4);
    }
};

void put_rows(const bytes_t& file) {
    test::write_file(test::game_folder() / "data/rows.dat", file);
}

// Copies the names, so the result outlives a temporary table whose records were passed in.
std::vector<std::string> names_of(std::span<const row_t> rows) {
    std::vector<std::string> names;
    for (const row_t& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// The size field counts the 16 header bytes and is always right here, while the element size and
// count may contradict the data.
bytes_t fld1(std::uint32_t element_size, std::int32_t count, std::uint32_t data_size) {
    return os::byte_writer_t().text("FLD1").u32(16 + data_size).u32(element_size).i32(count).zeros(data_size).take();
}

// The header is 8 bytes, so a truthful size field is 8 + data_size; the caller passes it
// separately to be able to lie.
bytes_t file_of(std::string_view magic, std::uint32_t size_field, std::size_t data_size) {
    return os::byte_writer_t().text(magic).u32(size_field).zeros(data_size).take();
}

TEST(FldTable, ChecksTheHeader) {
    struct case_t {
        bytes_t file;
        std::size_t records;
        std::vector<std::string> lines;
    };
    // A row expects that many records and exactly these log lines. Bytes that do not fill a record
    // are dropped silently: 35 / 10 gives 3 records. The recorded count can only lower the result:
    // with 100 bytes, 8 gives 8 records, 12 gives the 10 present and -1 gives none. A wrong
    // element size gives no records, but passes unnoticed when there is no data.
    const std::vector<case_t> cases{
        {{}, 0, {}},
        {file_of("FLD0", 43, 35), 3, {}},
        {fld1(10, 2, 25), 2, {}},
        {fld1(80, 0, 0), 0, {}},
        {bytes_t(7), 0, {"error: unknown file format. rows"}},
        {file_of("????", 19, 10), 0, {"error: file size. read size:18 wrote size:19 rows"}},
        {file_of("FLD2", 18, 10), 0, {"error: unknown file version. rows"}},
        {file_of("FLD1", 15, 7), 0, {"error: header size. read size:15 header size:16 rows"}},
        {fld1(20, 1, 20),
         0,
         {"error: element size. request size:10 recorded size:20 rows",
          "warning: element count. read count:2 recorded count:1 rows"}},
        {fld1(10, 8, 100), 8, {"warning: element count. read count:10 recorded count:8 rows"}},
        {fld1(10, 12, 100), 10, {"warning: element count. read count:10 recorded count:12 rows"}},
        {fld1(10, -1, 100), 0, {"warning: element count. read count:10 recorded count:-1 rows"}},
    };
    test::log_capture_t log;
    for (const auto& [file, records, lines] : cases) {
        put_rows(file);
        EXPECT_THAT(fld_t<row_t>(u"rows").records(), SizeIs(records));
        const std::string logged = log.take();
        // Counting line ends catches surplus messages, which the substring checks below would
        // miss.
        EXPECT_EQ(std::ranges::count(logged, '\n'), std::ssize(lines)) << logged;
        for (const std::string& line : lines) {
            EXPECT_THAT(logged, HasSubstr("): " + line + "\n"));
        }
    }
}

TEST(FldTable, SortsBySignedKeyAndKeepsFileOrderAmongEquals) {
    std::vector<row_t> rows{{5, 0, "a"}, {-1, 0, "b"}, {5, 0, "c"}};
    // Many equal keys, so that a sort that is not stable has a real chance to disturb their order.
    for (int i = 0; i < 100; ++i) {
        rows.push_back({9, 0, std::to_string(i)});
    }
    put_rows(content::write_fld(rows, content::fld_version_t::fld0));
    fld_t<row_t> table(u"rows", recorde_order<row_t>);

    EXPECT_THAT(names_of(table.records().first(3)), ElementsAre("b", "a", "c"));
    EXPECT_EQ(names_of(table.equal_range(9)), names_of(std::span(rows).subspan(3)));
    EXPECT_EQ(table.find(5), &table.records()[1]);
    // The row with key -1 was second in the file, so recorde_order gave it index 1 although it
    // sorts first.
    EXPECT_EQ(table.find(-1)->order, 1);
    for (const int missing : {-2, 4, 10}) {
        EXPECT_EQ(table.find(missing), nullptr);
    }
}

TEST(FldTable, FindsTheFirstOfEachKeyInTablesOfAnySize) {
    for (const int size : {0, 1, 2, 15, 16, 17, 33, 250, 1000}) {
        // Keys -2, -2, 0, 2, 2, 4, ... with gaps at the odd numbers, in reverse order in the file.
        std::vector<row_t> rows;
        for (int i = 0; i < size; ++i) {
            rows.push_back({i / 3 * 4 - 2 + (i % 3 == 2 ? 2 : 0), i, ""});
        }
        std::ranges::reverse(rows);
        put_rows(content::write_fld(rows));
        fld_t<row_t> table(u"rows", recorde_order<row_t>);
        const std::span<const row_t> sorted = table.records();
        // The range starts below the lowest key, -2, and ends above the highest, so misses on both
        // sides and in the gaps are tried. A linear search over the sorted records supplies the
        // expected answer.
        for (int key = -4; key <= size * 2; ++key) {
            const auto first = std::ranges::find(sorted, key, &row_t::id);
            const auto count = std::ranges::count(sorted, key, &row_t::id);
            EXPECT_EQ(table.find(key), first == sorted.end() ? nullptr : &*first) << size << ' ' << key;
            EXPECT_EQ(table.equal_range(key).size(), static_cast<std::size_t>(count)) << size << ' ' << key;
            if (count != 0) {
                EXPECT_EQ(table.equal_range(key).data(), &*first);
            }
        }
    }
}

TEST(FldTable, EndsATextThatFillsItsField) {
    // The text uses all four bytes and leaves no room for a terminator. The reader gives up the
    // last character for it, and the writer refuses such a text.
    put_rows(os::byte_writer_t().text("FLD0").u32(18).zeros(6).text("abcd").take());
    EXPECT_THAT(names_of(fld_t<row_t>(u"rows").records()), ElementsAre("abc"));
    EXPECT_THROW(std::ignore = content::write_fld<row_t>({{1, 0, "abcd"}}), std::length_error);
}

// What a player is told of a table that a game cannot do without.
TEST(FldTable, TellsAMissingTableFromADamagedOne) {
    test::log_capture_t log;
    // This must run before the first put_rows, while the file does not exist yet.
    EXPECT_EQ(fld_fault(u"rows", row_t::fld_size), fld_fault_t::missing);
    const struct {
        bytes_t file;
        fld_fault_t fault;
    } cases[] = {
        {content::write_fld<row_t>({{1}}), fld_fault_t::none},
        {bytes_t{0x12, 0x9a, 0x00, 0x7f, 0x33, 0x01, 0xee, 0x10, 0x42}, fld_fault_t::damaged},
        {content::write_fld<row_t>({}), fld_fault_t::damaged}, // no record to use
        {bytes_t{}, fld_fault_t::damaged},
    };
    for (const auto& [file, fault] : cases) {
        put_rows(file);
        EXPECT_EQ(fld_fault(u"rows", row_t::fld_size), fault) << file.size() << " bytes";
    }
}

TEST(FldTable, RetriesAFailedLoadOnlyAfterAReset) {
    test::log_capture_t log;
    put_rows(bytes_t(3));
    fld_t<row_t> damaged(u"rows");
    EXPECT_THAT(damaged.records(), IsEmpty());

    put_rows(content::write_fld<row_t>({{1}}));
    // The failed load is remembered: the good file now on disk is not looked at until fld_reset.
    EXPECT_THAT(damaged.records(), IsEmpty());
    damaged.fld_reset();
    EXPECT_THAT(damaged.records(), SizeIs(1));

    fld_t<row_t> throwing(u"rows", [](std::span<row_t>) { throw std::runtime_error("no"); });
    EXPECT_THROW(throwing.ensure_ready(), std::runtime_error);
    // An exception from the sort callback reaches the first caller, but later reads find an empty
    // table and do not throw again.
    EXPECT_THAT(throwing.records(), IsEmpty());
}

TEST(FldTable, ASecondThreadWaitsForTheLoad) {
    static std::atomic<int> loads;
    // The counter is static, so it has to be cleared in case the test runs more than once in a
    // process.
    loads = 0;
    put_rows(content::write_fld<row_t>({{1}, {2}}));
    fld_t<row_t> table(u"rows", [](std::span<row_t>) {
        ++loads;
        loads.notify_all();
        // Time for the other thread to run into the unfinished load.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });

    // Declared after the table, so the thread is joined before the table is destroyed.
    const std::jthread first([&] { table.ensure_ready(); });
    // Blocks until the callback has started in the other thread. The read below then meets a load
    // in progress and must wait for its two records, not start a second load or return early.
    loads.wait(0);
    EXPECT_THAT(table.records(), SizeIs(2));
    EXPECT_EQ(loads, 1);
}

TEST(FldTable, SurvivesDamagedFiles) {
    test::log_capture_t log;
    for (const auto version : {content::fld_version_t::fld0, content::fld_version_t::fld1}) {
        test::feed_damaged(content::write_fld<row_t>({{2, 0, "abc"}, {1, 0, "d"}}, version), [](os::byte_view_t file) {
            // Whatever the bytes say, decoding must not yield more than the two records written.
            EXPECT_LE(fld_decode<row_t>(fld_check_header(file, u"rows", row_t::fld_size)).size(), 2u);
        });
    }
}

} // namespace
} // namespace velmora
