/*
 * Checks the texts that camp code builds from loaded tables, from colour tags and shortcut notes
 * to a valet's power list. A test puts JSON texts into its data folder, resets what was read
 * before and compares the strings that come back. PowerList builds on the first fixture and adds
 * the master, skill, passive and valet rows from which the list is worked out. The store outlives
 * a single test, so it is cleared both before and after.
 */
#include "camp/text/description_text.h"
#include "camp/text/power_list.h"
#include "data/support/data_folder.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/text/text_table.h"
#include "foundation/support/log_capture.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;

struct DescriptionTexts : testing::Test {
    DescriptionTexts() { data::clear_store(); }
    // This body runs before data is destroyed, so the store and the text state are reset while the
    // folder object still exists.
    ~DescriptionTexts() override {
        data::clear_store();
        camp::reset_strip_marks();
        reset_bt_text();
    }

    // Takes bare JSON pairs without outer braces and lays them as group "0", leaving group "1"
    // empty. The resets must follow the write, or a second call in one test could still meet the
    // earlier text or pattern.
    void texts(std::string_view general) {
        data.put_document(u"btText",
                          std::string(R"json({"0": {)json") + std::string(general) + R"json(}, "1": {}})json");
        reset_bt_text();
        camp::reset_strip_marks();
    }

    test::data_folder_t data;
};

TEST_F(DescriptionTexts, ColoursSignsAndTallies) {
    EXPECT_EQ(camp::colour_tag(0x3F, 0x7F, 0xFF), u"[3f7fff]");
    EXPECT_EQ(camp::signed_text(0), u"+0");
    EXPECT_EQ(camp::signed_text(12), u"+12");
    EXPECT_EQ(camp::signed_text(-3), u"-3");
    camp::tally_text_t tally;
    // The empty text adds no entry, and the second Fire raises the first one's count, so entries
    // keep the order of first appearance.
    for (const std::u16string_view text : {u"Fire", u"", u"Ice", u"Fire"}) {
        tally.add(text);
    }
    using entry = std::pair<std::u16string, std::int32_t>;
    EXPECT_THAT(tally.entries(), testing::ElementsAre(entry{u"Fire", 2}, entry{u"Ice", 1}));
}

TEST_F(DescriptionTexts, TheShortcutNoteNamesTheLeadersKeys) {
    texts(R"json("138": "Keys: %s")json");
    auto& rows = data::edit_shortcut_table();
    // Columns are keys counted from 1, with the tenth shown as 0: column 4 gives "5" and column 9
    // gives "0". Player id 20 reads row 1, id 10 reads row 0, and id 0 reads neither.
    rows[1][0] = {5, 2};
    rows[1][9] = {5, 2};
    rows[1][4] = {5, 3};
    rows[0][2] = {5, 2};
    data::set_ivalue(data::ivalue::player_id, 20);
    EXPECT_EQ(camp::shortcut_keys_text({5, 2}), u"Keys: 1, 0");
    EXPECT_EQ(camp::shortcut_keys_text({5, 3}), u"Keys: 5");
    EXPECT_EQ(camp::shortcut_keys_text({6, 0}), u"");
    EXPECT_EQ(camp::shortcut_keys_text({0, 0}), u"");
    data::set_ivalue(data::ivalue::player_id, 10);
    EXPECT_EQ(camp::shortcut_keys_text({5, 2}), u"Keys: 3");
    data::set_ivalue(data::ivalue::player_id, 0);
    EXPECT_EQ(camp::shortcut_keys_text({5, 2}), u"");
}

TEST_F(DescriptionTexts, ANoteWhoseMarkersDoNotFitStillShows) {
    texts(R"json("138": "Keys %d %s %n")json");
    data::edit_shortcut_table()[0][0] = {5, 2};
    data::set_ivalue(data::ivalue::player_id, 10);
    EXPECT_TRUE(camp::shortcut_keys_text({5, 2}).starts_with(u"Keys "));
}

TEST_F(DescriptionTexts, MarksAreStrippedOnlyByAWorkingPattern) {
    // JSON halves the doubled backslashes before the pattern is compiled. Each match turns into
    // one space, which is why the result ends in a space.
    texts(R"json("168": "\\{[^}]*\\}")json");
    EXPECT_EQ(camp::strip_marks(u"a{x}b{yy}"), u"a b ");
    texts(R"json("168": "(unclosed")json");
    const test::log_capture_t log;
    // The open parenthesis keeps the pattern from compiling, so text passes through whole, on the
    // second call as on the first.
    EXPECT_EQ(camp::strip_marks(u"a{x}b"), u"a{x}b");
    EXPECT_EQ(camp::strip_marks(u"c"), u"c");
    texts(R"json("1": "x")json");
    EXPECT_EQ(camp::strip_marks(u"a{x}b"), u"a{x}b");
}

constexpr std::int32_t pip = 0x01000010;
constexpr std::int32_t imp = 0x01000020;
constexpr std::int32_t alpha = 0x10000001;
constexpr std::int32_t beta = 0x10000002;
constexpr std::int32_t gamma = 0x10000003;
constexpr std::int32_t far = 0x10000004;
constexpr std::int32_t keen = 0x24000009;

struct PowerList : DescriptionTexts {
    PowerList() {
        data.put_config({{7, std::int32_t{99}}, {198, std::int32_t{3}}});
        // The keys of group "1" are the ids in decimal: 16777248 is 0x01000020, imp, and 603979785
        // is 0x24000009, keen. The list shows keen's name without its @.
        data.put_document(u"btText", R"json({"0": {"16": ["x", ", "], "105": "???", "331": "Drain"},
            "1": {"16777248": "Imp", "268435457": "Alpha", "268435458": "Beta", "268435459": "Gamma",
                  "603979785": ["k", "", "", "@Keen"]}})json");
        reset_bt_text();
        // A set from is the level that a power needs; an open from means a rank is needed, held in
        // to. At level 5 and rank 2, alpha (1) is reached and beta (10) is not, while gamma (2) is
        // reached and far (5) is not.
        info::masterinf_t master{.id = pip};
        master.entries[0] = {.id = alpha, .from = 1, .to = 100};
        master.entries[1] = {.id = beta, .from = 10, .to = 100};
        master.entries[2] = {.id = gamma, .from = info::ranged_entry_t::open, .to = 2};
        master.entries[3] = {.id = far, .from = info::ranged_entry_t::open, .to = 5};
        data.put_table(info::master_table, {master});
        data.put_table(
            info::skill_table,
            {{.id = alpha, .flags = {info::skill_flag_t::normal_attack}}, {.id = beta}, {.id = gamma}, {.id = far}});
        using info::passive_flag_t;
        // Both inflicts rows name imp, which the list shows once. The rows carry pip's id, and
        // their names appear behind alpha, the skill flagged normal_attack.
        data.put_table(
            info::passive_table,
            {{.id = pip, .serial = 1, .kind = info::passive::inflicts, .params = {{imp, 0, 0, 0}}},
             {.id = pip, .serial = 2, .kind = info::passive::inflicts, .params = {{imp, 0, 0, 0}}},
             {.id = pip, .serial = 3, .kind = info::passive::drain},
             {.id = pip, .serial = 4, .source_id = keen, .kind = 5, .flags = {passive_flag_t::source_inverted}},
             // Its source is no active power, so it names nothing.
             {.id = pip, .serial = 5, .source_id = far, .kind = info::passive::heavy_hit}});
        auto& valet = data::edit_dvalet_table()[pip];
        valet.unit_id = pip;
        valet.level.level = 5;
        // Best experience is no youriki rank: the rank powers stay new.
        data::edit_bexp_table()[pip] = 1000;
    }
};

TEST_F(PowerList, ListsPowersWithWhatTheyNeedAndMarksNewOnes) {
    const auto list = camp::valet_power_list(pip, 5, 2, u"[new]");
    // A level power not yet reached keeps its place as text 105, but a rank power not yet reached
    // is left out, hence three entries from four.
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0].master->id, alpha);
    EXPECT_TRUE(list[0].flag);
    EXPECT_EQ(list[0].text, u"Alpha(Imp, Drain, Keen)");
    EXPECT_EQ(list[1].master->id, beta);
    EXPECT_FALSE(list[1].flag);
    EXPECT_EQ(list[1].text, u"???");
    EXPECT_TRUE(list[2].flag);
    EXPECT_EQ(list[2].text, u"[new]Gamma");
}

TEST_F(PowerList, ARequirementOfAnInvertedSourceIsBlockedWhileItsSourceIsActive) {
    const info::ranged_entry_t level_entry{.id = keen, .from = 1, .to = 100};
    const info::ranged_entry_t rank_entry{.id = keen, .from = info::ranged_entry_t::open, .to = 1};
    const std::vector<info::entry_ref_t> by_level{{&level_entry}};
    const std::vector<info::entry_ref_t> by_rank{{&rank_entry}};
    const info::passiveinf_t plain{.source_id = keen};
    const info::passiveinf_t inverted{.source_id = keen, .flags = {info::passive_flag_t::source_inverted}};
    EXPECT_FALSE(camp::requirement_blocked({}, info::passiveinf_t{}));
    EXPECT_TRUE(camp::requirement_blocked({}, plain));
    EXPECT_FALSE(camp::requirement_blocked(by_level, plain));
    // The open from makes this a rank entry, which does not count as an active source, so the
    // plain passive stays blocked.
    EXPECT_TRUE(camp::requirement_blocked(by_rank, plain));
    EXPECT_FALSE(camp::requirement_blocked({}, inverted));
    EXPECT_TRUE(camp::requirement_blocked(by_level, inverted));
}

} // namespace
