/*
 * Checks the forms that turn game records into stored KDL values and back. The input is written as
 * JSON, converted to binary by document() and given to a reader through read(). Written blobs are
 * dumped to text by text_of(), and the expected JSON takes the same way, so both sides have the
 * same notation. Tests whose records point into the game's tables fill these first, because the
 * readers look the pointers up by id.
 */
#include "content/kdl_json.h"
#include "foundation/support/game_files.h"
#include "klib/kdl_reader.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "store/forms/dung2_form.h"
#include "store/forms/dungeon_form.h"
#include "store/forms/item_form.h"
#include "store/forms/small_forms.h"
#include "store/forms/status_form.h"
#include "store/forms/valet_form.h"
#include "store/forms/value_forms.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class StoreForms : public testing::Test {
protected:
    test::game_files_t files;
    test::fresh_store_t store;
};

kdl_document_t document(std::string_view json) {
    return kdl_document_t(content::kdl_from_json(json));
}

template <class Content>
Content read(void (*reader)(Content&, const kdl_value_t&), std::string_view json, Content content = {}) {
    // The reader works on top of the given content, so a test can see which fields a short record
    // leaves alone.
    reader(content, document(json).root());
    return content;
}

std::string text_of(os::bytes_t blob) {
    return os::to_utf8(kdl_document_t(std::move(blob)).root().dump());
}

std::string text_of(std::string_view json) {
    return text_of(content::kdl_from_json(json));
}

TEST_F(StoreForms, IdTablesSkipWhatIsNoId) {
    EXPECT_THAT(read(read_id_set, R"([0, 5, "12", 5])"), ElementsAre(5));
    // Unlike the id set, this table also takes a number written as text.
    EXPECT_THAT(read(read_notimport, R"([0, 5, "12", 5])"), ElementsAre(5, 12));
    // Read in pairs: the key "x" is skipped, the value "y" becomes 0, the second 0 replaces the
    // first, and the 9 without a partner is dropped.
    EXPECT_THAT(read(read_id_map, R"([0, 1, "x", 2, 4, "y", 0, 3, 9])"), ElementsAre(Pair(0, 3), Pair(4, 0)));
    EXPECT_THAT(read(read_id_map, R"({"1": 2})"), IsEmpty());
}

TEST_F(StoreForms, ShortRecordsKeepTheirDefaults) {
    EXPECT_EQ(read(read_pc_record, "[5]"), (info::level_record_t{5, 1, 0}));
    // Without a btConfig the cap is 100; a level past it or below 1 is none that the game makes.
    EXPECT_EQ(read(read_pc_record, "[2147483647, 100, 7]"), (info::level_record_t{1, 100, 7}));
    EXPECT_EQ(read(read_pc_record, "[-2147483648, 0, 7]"), (info::level_record_t{1, 1, 7}));
    // The cap itself is accepted. A level beyond it becomes 1, not the cap.
    EXPECT_EQ(read(read_pc_record, "[100, 101, 7]"), (info::level_record_t{100, 1, 7}));
    EXPECT_EQ(read(read_result_record, "{}"), (result_record_t{-1, 0, 0, false}));
    // An empty array counts as a record whose fields are 0, whereas the object above is no record
    // and leaves the default of -1.
    EXPECT_EQ(read(read_result_record, "[]"), (result_record_t{0, 0, 0, false}));

    // Serves as the start and as the basis of the expectation, so whatever the short record omits
    // has to come through unchanged.
    const rdrp_t seeded;
    rdrp_t expected = seeded;
    expected[0].streak = {true, 3};
    EXPECT_EQ(read(read_rdrp, "[true, 3]", seeded), expected);

    // The number packs two 32-bit halves: -4294967291 is -1 x 2^32 + 5, so the low half is 5 and
    // the high half -1.
    const shortcut_rows_t rows = read(read_shortcut_rows, "[[null, -4294967291]]");
    EXPECT_EQ(rows[0][1], (shortcut_entry_t{5, -1}));
    EXPECT_EQ(rows[1], shortcut_row_t{});
}

TEST_F(StoreForms, ZeroValuesAreNullsAndTextsKeepTheirBytes) {
    EXPECT_EQ(text_of(write_ivalues({0, -7})), text_of("[null, -7]"));
    EXPECT_EQ(text_of(write_fvalues({0, 250, 0.5})), text_of("[null, 250, 0.5]"));

    // The second text is not valid UTF-8 and still has to return byte for byte. The empty one must
    // return as an entry too.
    const std::vector<string_t> texts{"", "\x95\x5c\x82\xa0"};
    std::vector<string_t> back;
    read_svalues(back, kdl_document_t(write_svalues(texts)).root());
    EXPECT_EQ(back, texts);
}

TEST_F(StoreForms, AnItemStoresOnlyTheFieldsInUse) {
    // Comes before the list, which holds a pointer into this table.
    store.data.put_table(info::unit_table, {{.id = 7}});
    const item_list_t list{{{.id = 7, .info = info::find_unitinf(7), .flags = 0x11, .level = 3, .appends = {5, 0}},
                            {.id = 8, .flags = 0x201, .owner = 10},
                            {.id = 9, .flags = 0x10, .stack = 4},
                            {.id = 9, .flags = 0x80, .stack = 1, .rot = 2}},
                           15};
    // The stored flags carry extra bits: 85 is 0x11 + 0x44 and 515 is 0x201 + 0x02. The reader
    // takes them off again.
    constexpr std::string_view stored = "[15, [7, 85, 3, 5, 0], [8, 515, 10], [9, 16, 4], [9, 128, 1, 2]]";
    item_list_t with_empty_record = list;
    // A record without an id is not written.
    with_empty_record.records.emplace_back();
    EXPECT_EQ(text_of(write_item_list(with_empty_record)), text_of(stored));
    EXPECT_EQ(read(read_item_list, stored), list);
    // Without the leading number it counts as 0, and the 6 is no record and is skipped.
    EXPECT_EQ(read(read_item_list, "[[9, 0, 2], 6]"), (item_list_t{{{.id = 9, .stack = 2}}, 0}));
}

TEST_F(StoreForms, CompanionsAreStoredInColumns) {
    info::unitinf_t summoned{.id = 300};
    // The true in the second companion is not stored; it comes from this flag of its unit.
    summoned.flags = {info::unit_flag_t::temporary};
    store.data.put_table(info::unit_table, {summoned});
    const valet_map_t valets{{100, {100, {0, 7, 8, 9}, false, {2, 3, 40}}}, {300, {300, {}, true, {5, 6, 70}}}};
    // One column per field, one place per companion: ids, three numbers, then slots 1 to 3. Slot 0
    // is left out.
    constexpr std::string_view stored = "[[100, 300], [2, 5], [3, 6], [40, 70], [7, 0], [8, 0], [9, 0]]";
    EXPECT_EQ(text_of(write_dvalet(valets)), text_of(stored));
    EXPECT_EQ(read(read_dvalet, stored), valets);
    // The id 0 takes no place in the other columns, so the 4 belongs to 100. Missing columns leave
    // 1 and 0.
    EXPECT_EQ(read(read_dvalet, "[[0, 100], [4]]"), (valet_map_t{{100, {100, {}, false, {4, 1, 0}}}}));

    // The first field is stored last, and slot 0 of the array is not stored.
    const build_map_t builds{{12, {6, 1, 2, {0, 3, 4, 5}}}};
    EXPECT_EQ(text_of(write_builds(builds)), text_of(R"({"12": [1, 2, 3, 4, 5, 6]})"));
    // A key that is no number and a value that is no array are both skipped.
    EXPECT_EQ(read(read_builds, R"({"12": [1, 2, 3, 4, 5, 6], "x": [1], "13": 4})"), builds);
}

TEST_F(StoreForms, ConditionsFindTheirRecordsAgain) {
    store.data.put_table(info::passive_table, {{.id = 50, .serial = 0, .kind = 3}, {.id = 50, .serial = 1, .kind = 4}});
    store.data.put_table(info::condition_table, {{.id = 50}});
    // The columns hold ids, serials and times. The id 0 is dropped but keeps its place, so the
    // second 50 gets serial 9. No passive has that serial, which leaves a null pointer and kind 0,
    // while the condition is still found by id. The time it lacks is 0.
    const status_data_t status = read(read_status_data, "[[10, 2, 3, 0.5, [50, 0, 50], [1, 0, 9], [2.5]], [0], [7]]");

    const info::conditioninf_t* const condition = info::find_conditioninf(50);
    const status_data_t expected{
        .hp = 10,
        .mp = 2,
        .tp = 3,
        .dp = 0.5,
        .timed = {{4, {50, 1, &info::find_passives(50)[1]}, condition, 2.5}, {0, {50, 9, nullptr}, condition, 0}},
        .entries = {{7, {}}}};
    EXPECT_EQ(status, expected);
    EXPECT_EQ(read(read_status_data, "[[10]]"), status_data_t{.hp = 10});
}

TEST_F(StoreForms, TheSecondDungeonRecordSkipsEntriesThatSayNothing) {
    using kind_t = reserve_t::kind_t;
    // After the leading 2 come pairs, of which 5, 7 remains. The second mark of 3 replaces 20 with
    // 21 and keeps the 5. In the last list a number sets the kind of the arrays behind it: the
    // first [1] has none and is dropped, and 7 is no kind, so the empty array still belongs to 2.
    const dung2_record_t record = read_dung2_record(
        document("[9, [2, 5, 7, 0, 3, 9, -1], true, 2, 30, 4, [4, -1, 6], 8, [[0, 1], [3, 20, 5], [3, 21]],"
                 " [[1], 2, [12, 40, 5], 7, [], 3, [12, 40, 5], 1, [6, 7, 8, 9]]]")
            .root());
    const dung2_record_t expected{
        .remembered_tp = 9,
        .party_mark = {.cell = 30, .direction = 4, .set = true, .count = 2},
        .valet_marks = {{3, {21, 5}}},
        .valet_mark_count = 8,
        .kotodama_events = {{5, 7}},
        .youkon_events = {4, 6},
        .reservations = {{kind_t::plain, {kind_t::plain, 6, 7, 8}},
                         {kind_t::floor_objects, {kind_t::floor_objects, 12, 40, 5}},
                         {kind_t::floor_objects, {kind_t::floor_objects}},
                         {kind_t::absent_owner, {kind_t::absent_owner, 12, 40, 5, {-1, -1}}}}};
    EXPECT_EQ(record, expected);

    kdl_writer_t root = kdl_writer_begin_array();
    write_dung2_record(root.begin_array(), expected);
    // A record with its defaults writes its empty lists as null.
    write_dung2_record(root.begin_array(), {.party_mark = {.cell = 0}});
    EXPECT_EQ(text_of(root.finish()),
              text_of("[[9, [2, 5, 7], true, 2, 30, 4, [4, 6], 8, [[3, 21, 5]],"
                      "  [1, [6, 7, 8], 2, [12, 40, 5, 0], [0, 0, 0, 0], 3, [12, 40, 5, -1, -1]]],"
                      " [2147483647, null, false, 0, 0, -1, null, 0, null, null]]"));
}

TEST_F(StoreForms, AFreshDungeonRecordHasItsDrawsInTheirPositions) {
    Xorshift::seed_words_t seed{11, 22, 33, 44};
    const kdl_document_t fresh(write_dungeon_data(make_dungeon_data(seed)));
    // Positions count from 1, the elements from 0.
    const auto at = [&](std::size_t position) { return fresh.root()[position - 1]; };
    ASSERT_EQ(fresh.root().elements().size(), 53);

    // The positions stand in the order of the draws, not of the record: each comparison advances
    // `seed` by one step, so 8 has to come before 5.
    for (const std::size_t position : {3,  4,  8,  5,  6,  7,  9,  10, 11, 12, 13, 14, 16, 29, 17,
                                       18, 19, 24, 25, 28, 31, 33, 34, 35, 38, 43, 46, 47, 51, 53}) {
        EXPECT_EQ(at(position).to_uint(), Xorshift::xorshift_seed_step(seed)) << position;
    }
    const std::map<std::size_t, std::int64_t> numbers{
        {1, 0},  {20, 0}, {21, 0}, {22, 0}, {23, 0},          {26, INT32_MIN}, {36, 0}, {27, INT32_MIN},
        {39, 0}, {40, 0}, {42, 0}, {48, 0}, {45, 0xbeefbeef}, {49, 0},         {50, 0}, {52, 4}};
    for (const auto& [position, number] : numbers) {
        // The fallback of -1 is none of the expected numbers, so a missing value cannot pass.
        EXPECT_EQ(at(position).to_int64(-1), number) << position;
    }
    // With true as the fallback only a stored false passes.
    EXPECT_TRUE(at(15).is_bool() && at(15).to_bool() && !at(37).to_bool(true) && !at(41).to_bool(true));
    EXPECT_TRUE(at(30).is_null() && at(32).is_null() && at(44).is_null());
}

TEST_F(StoreForms, LoadingADungeonRecordAdvancesTwoEnginesByTheClock) {
    os::manual_clock_t clock;
    // Counted in tenths of a second this is 30, so the critical engine advances by 30 % 7 = 2
    // steps and the hit engine by 30 % 13 = 4.
    clock.advance(3.05);
    const dungeon_data_t fresh = make_dungeon_data({1, 2, 3, 4});
    // Pairs of id and state. The id 0 and the text "x" are skipped.
    const os::bytes_t kinds = content::kdl_from_json(R"([5, -2, 6, 1, 7, true, 8, false, 0, 2, 9, "x"])");
    // Ends after the third value; the fields behind it keep what `fresh` has.
    const kdl_document_t cut_short(kdl_writer_begin_array().put_uint(0).put_binary(kinds).put_uint(77).finish());
    dungeon_data_t data = fresh;
    read_dungeon_data(data, cut_short.root());

    using state_t = item_kind_state_t::state_t;
    dungeon_data_t expected = fresh;
    expected.item_kinds = {{5, {state_t::known, true}},
                           {6, {state_t::unknown, false}},
                           {7, {state_t::known, true}},
                           {8, {state_t::unknown, true}}};
    expected.engines.general = Xorshift::xorshift_t<32>(77);
    expected.engines.critical.discard(30 % 7);
    expected.engines.hit.discard(30 % 13);
    EXPECT_EQ(data, expected);
}

TEST_F(StoreForms, AnOptionalEngineIsDroppedOnlyByANull) {
    const kdl_document_t stored = document(R"(["x", 9, "x", null])");
    kdl_cursor_t cursor(stored.root());
    std::optional<Xorshift::xorshift_t<64>> engine;
    // Each call uses up one value. A text leaves the engine as it is, first absent and later at 9;
    // the number sets it and the null removes it.
    for (const std::uint64_t state : {0, 9, 9, 0}) {
        read_optional_engine(cursor, engine);
        EXPECT_EQ(engine ? engine->state() : 0, state);
    }
}

} // namespace
} // namespace velmora::data
