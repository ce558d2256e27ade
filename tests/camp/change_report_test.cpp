/*
 * Checks the text that tells the player what changed in one companion, and the step that shows it
 * before a menu goes on. The fixture fills the text, master and state tables for a companion at
 * level 4 with nothing allotted. A report remembers the companion as it was when the report was
 * built, so a test builds it before the change and then compares it with a new snapshot. The two
 * tests of the step also need a started camp process.
 */
#include "camp/facility/facilities.h"
#include "camp/report/change_report.h"
#include "camp/scene/camp_process.h"
#include "camp/support/camp_fixture.h"
#include "data/support/data_folder.h"
#include "data/text/text_table.h"
#include "store/state/reset.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

// The text document keys its names by these ids in decimal: 0x01000010 is 16777232 and 0x05000001
// is 83886081.
constexpr std::int32_t pip = 0x01000010;
constexpr std::int32_t spark = 0x05000001;
constexpr std::int32_t glow = 0x05000002;

struct CompanionReport : test::camp_fixture_t {
    CompanionReport() {
        data::clear_store();
        data.put_document(u"btText", R"json({
            "0": {"154": "%s gained youkon", "155": "%s lost youkon", "171": "%s rose", "172": "%s ranked up",
                  "173": "Level %d", "174": "Trait: %s", "175": "Power: %s"},
            "1": {"16777232": "Pip", "83886081": "Spark", "83886082": "Glow",
                  "738263297": ["Str 1", "Sturdy"], "738263298": ["Str 2", "Stronger"],
                  "738263299": ["Str 3"], "738263553": ["Mag 1", "Bright"]}})json");
        data.put_table(
            info::master_table,
            {{.id = pip, .entries = {{{.id = spark, .from = 1, .to = 100}, {.id = glow, .from = 5, .to = 100}}}}});
        set(4, 0, {0, 0, 0, 0});
    }
    // The tables outlive a test, so they are emptied here for the next one.
    ~CompanionReport() override {
        data::clear_store();
        reset_bt_text();
        info::master_table.fld_reset();
    }

    static void set(std::int32_t level, std::int32_t rank, data::youkon_t youkon) {
        auto& valet = data::edit_dvalet_table()[pip];
        valet.unit_id = pip;
        valet.level.level = level;
        valet.youkon = youkon;
        data::edit_ryriki_table()[pip] = rank;
        // Best experience is no rank, and changes nothing here.
        data::edit_bexp_table()[pip] = 1000 + rank;
    }

    test::data_folder_t data;
};

// The second allotment rises from 0 to 2 and brings Sturdy and Stronger, the third from 0 to 1 and
// brings Bright. The headlines come first, then a blank line and the gains.
TEST_F(CompanionReport, ListsWhatChangedAndThenEachGain) {
    const camp::change_report_t report(pip);
    set(6, 2, {0, 2, 1, 0});
    // Glow becomes active at level 5; Spark was active already. Str 3 has no name and is left out.
    EXPECT_EQ(camp::change_report_text(report, camp::companion_snapshot_t(pip)),
              u"Pip ranked up\nPip gained youkon\nPip rose\n\nLevel 6\nTrait: Sturdy\nTrait: Stronger\nTrait: "
              u"Bright\nPower: Glow\n");
}

TEST_F(CompanionReport, SaysWhenAllYoukonIsGone) {
    set(4, 0, {0, 1, 0, 0});
    const camp::change_report_t report(pip);
    set(4, 0, {0, 0, 0, 0});
    EXPECT_EQ(camp::change_report_text(report, camp::companion_snapshot_t(pip)), u"Pip lost youkon\n");
    // Built after the last set, so both sides agree and the text is wholly empty.
    const camp::change_report_t unchanged(pip);
    EXPECT_EQ(camp::change_report_text(unchanged, camp::companion_snapshot_t(pip)), u"");
}

// The placeholders differ in kind and number from the name and the level that fill them.
// Formatting that relied on them would read arguments that were never passed.
TEST_F(CompanionReport, TextsThatDoNotFitTheirNumbersStillShow) {
    data.put_document(u"btText", R"json({"0": {"171": "%d%d%n rose", "173": "Level %s%s"}, "1": {}})json");
    reset_bt_text();
    const camp::change_report_t report(pip);
    set(5, 0, {});
    const std::u16string text = camp::change_report_text(report, camp::companion_snapshot_t(pip));
    EXPECT_NE(text.find(u"rose\n\nLevel "), std::u16string::npos) << std::string(text.begin(), text.end());
}

TEST_F(CompanionReport, WithoutAChangeTheMenuGoesOnAtOnceAndLetsGo) {
    camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
    camp::change_report_t report(pip);
    auto kept = std::make_shared<int>(1);
    report.keep_alive.push_back(kept);
    std::weak_ptr<int> watch = kept;
    // Leaves the report as the only owner. The expired watch then shows that the step emptied
    // keep_alive, since the report itself is still in scope.
    kept.reset();
    int went_on = 0;
    EXPECT_EQ(camp::report_companion_change(*camp::current_camp(), report, [&] { ++went_on; }), nullptr);
    EXPECT_EQ(went_on, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(CompanionReport, AChangeWaitsForTheBoxAndKeepsWhatTheMenuAskedFor) {
    camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
    camp::change_report_t report(pip);
    auto kept = std::make_shared<int>(1);
    report.keep_alive.push_back(kept);
    std::weak_ptr<int> watch = kept;
    kept.reset();
    set(5, 0, {});
    int went_on = 0;
    auto box = camp::report_companion_change(*camp::current_camp(), report, [&] { ++went_on; });
    // The box is still unanswered, so the callback must not have run and the kept object must
    // still be alive.
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(went_on, 0);
    EXPECT_FALSE(watch.expired());
}

} // namespace
