// The companion records: this game's roster, and the party's companions of now and of the past.

#include "camp/facility/facilities.h"
#include "camp/menu/record_menu.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/companion.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;
using kind_t = camp::record_menu_t::kind_t;

// Names are keyed by the decimal unit id, so 19922945 is 0x01300001, Pip. The first string of each
// entry is the name and the third is the text the party list sorts by: a for Old Moss, b for both
// Pip and Wick, c for Ember.
constexpr std::string_view texts = R"json({
  "0": {"43": "Leave", "75": "Records", "76": "Roster", "77": "Party", "131": "Empty", "149": "Youkon",
        "163": "Youriki", "192": "Unseen", "202": ["a", "b", "c", "Lv"]},
  "1": {"19922945": ["Pip", "", "b"], "19922946": ["Pip the second", "", "z"]},
  "9": {"19922947": ["Old Moss", "", "a"], "19922948": ["Wick", "", "b"], "19922949": ["Ember", "", "c"]}
})json";

constexpr std::int32_t pip = 0x01300001;
constexpr std::int32_t pip_twin = 0x01300002;
constexpr std::int32_t moss = 0x01300003;
constexpr std::int32_t wick = 0x01300004;
constexpr std::int32_t ember = 0x01300005;
constexpr std::int32_t old_unit = 0x01300009;
constexpr std::int32_t earlier_series = info::race_category(1, 1);

// Opens a camp with five named companions, of which none is recruited or recorded yet. Tests add
// companions to the store before they open a list, since the rows are checked against the store as
// it was then.
struct RecordMenu : test::menu_fixture_t {
    RecordMenu() {
        data.put_document(u"btText", texts);
        // The twins are one race of this game; Ember stands for a unit of an earlier title.
        data.put_table(info::race_number_table,
                       {{.category = info::companion_race_category, .unit_id = pip, .race_number = pip},
                        {.category = info::companion_race_category, .unit_id = pip_twin, .race_number = pip},
                        {.category = earlier_series, .unit_id = old_unit, .race_number = ember}});
        camp::start_camp_process(io(), std::make_shared<camp::barn_t>(u""));
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        // Throws away the sounds of opening the camp, so that a later heard() returns only what
        // the test itself caused.
        static_cast<void>(heard());
    }

    // Makes the unit a companion of the present party by creating its entry. Companions of the
    // past go into the build table instead.
    static void recruit(std::int32_t unit, std::int32_t level, data::youkon_t youkon = {}) {
        auto& valet = data::edit_dvalet_table()[unit];
        valet.unit_id = unit;
        valet.level.level = level;
        valet.youkon = youkon;
    }

    // Opens the records as a child of the command menu and chooses a line there: 1 is the roster,
    // 2 the party. The sounds on the way are dropped, and the result is null if no such list ended
    // up with the focus.
    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t line) {
        inputter::state_t state;
        state.fresh_input = true;
        EXPECT_TRUE(command->open_child(state, [&](const camp::node_t::chain_t& chain) {
            return camp::make_record_menu(command->scene(), camp::command::records, chain);
        }));
        frames(2);
        choose(line);
        static_cast<void>(heard());
        return focused<camp::itemlike_menu_t>();
    }

    struct shown_t {
        std::u16string name;
        std::u16string numbers;
        std::uint32_t colour;
        friend bool operator==(const shown_t&, const shown_t&) = default;
    };
    // Collects only lines with a row payload, so entries such as the one for leaving do not count
    // as companions. Column 0 holds the name and column 1 the numbers; the colour is read from the
    // name's cell.
    static std::vector<shown_t> shown(camp::itemlike_menu_t& menu) {
        std::vector<shown_t> rows;
        for (std::int32_t line = 0; line < menu.widget()->line_count(); ++line) {
            if (camp::payload_as<camp::row_payload_t>(menu.widget()->entry_at(line))) {
                rows.push_back({line_text(*menu.widget(), line), line_text(*menu.widget(), line, 1),
                                menu.widget()->grid().GetItem({0, line})->color()});
            }
        }
        return rows;
    }

    std::shared_ptr<camp::command_menu_t> command;
};

TEST(RecordRowText, NumbersStandInColumnsOfEightAndTheUnmetAreCentred) {
    // "Unseen" is six long: (24 - 6) / 2 + 3 = 12 blanks before it and 6 after.
    EXPECT_EQ(camp::record_row_text(kind_t::met, {12, 340, 7}), u"      12     340       7");
    // A number longer than its column is not cut: the nine digits push the text to 25 characters.
    EXPECT_EQ(camp::record_row_text(kind_t::current, {-1, 0, 123456789}), u"      -1       0123456789");
}

TEST_F(RecordMenu, AnUnmetCompanionShowsTextTwelveBlanksInThenSixAfter) {
    EXPECT_EQ(camp::record_row_text(kind_t::not_met, {}), u"            Unseen      ");
}

TEST_F(RecordMenu, AnUnmetTextAsLongAsTheFieldOrLongerStillStandsInByHalfTheRoomItLacks) {
    // 24 long: 0 / 2 + 3 = 3 blanks in; 27 long: -3 / 2 + 3 = 2 (the half counted towards zero); 30 long: none.
    const std::u16string field(24, u'x');
    for (const auto& [text, lead] :
         {std::pair{field, 3}, std::pair{field + u"yyy", 2}, std::pair{field + u"yyyyyy", 0}}) {
        std::string name(text.begin(), text.end());
        data.put_document(u"btText", R"json({"0": {"192": ")json" + name + R"json("}})json");
        // The texts were already read from the previous document, so they have to be reset before
        // the new string for 192 can show.
        reset_bt_text();
        EXPECT_EQ(camp::record_row_text(kind_t::not_met, {}),
                  std::u16string(static_cast<std::size_t>(lead), u' ') + text)
            << name;
    }
}

TEST_F(RecordMenu, TheRosterListsThisGamesCompanionsAndMarksThoseMet) {
    recruit(pip, 4, {0, 1, 2, 3});
    auto list = open_list(1);
    ASSERT_TRUE(list);
    // The numbers are the level 4, the youriki, still 0, and the sum of the allotments 0 + 1 + 2 +
    // 3 = 6. The twin keeps its own row although it shares Pip's race, and being unmet it is grey.
    EXPECT_THAT(shown(*list), ElementsAre(shown_t{u"Pip", u"       4       0       6", 0xFFFFFFFF},
                                          shown_t{u"Pip the second", u"            Unseen      ", 0xFF808080}));
    shot("record_roster");
}

TEST_F(RecordMenu, ThePartyListsOneRowARaceInTheOrderOfTheSortTexts) {
    // The twins share their race; Wick's sort text is Pip's, so the earlier companion is left out.
    recruit(pip, 5, {0, 1, 1, 1});
    recruit(pip_twin, 9);
    // A best_exp of 0 shows as level 1. The youriki 7 is shown as it is, and the allotments add up
    // to 6.
    data::edit_build_table()[moss] = {.best_exp = 0, .youriki = 7, .youkon = {0, 1, 2, 3}};
    data::edit_build_table()[wick] = {.youriki = 2};
    auto list = open_list(2);
    ASSERT_TRUE(list);
    // Yellow marks a companion of the present party, white one of the past and grey one never met.
    // The twins give a single row, and it shows Pip at level 5 rather than the twin at level 9.
    EXPECT_THAT(shown(*list), ElementsAre(shown_t{u"Old Moss", u"       1       7       6", 0xFFFFFFFF},
                                          shown_t{u"Pip", u"       5       0       3", 0xFFFFFF00},
                                          shown_t{u"Ember", u"            Unseen      ", 0xFF808080}));
    EXPECT_EQ(line_text(*list->widget(), 0), u"Old Moss");
    shot("record_party");

    // A row only shows: choosing it closes the list.
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_FALSE(list->adopted());
}

TEST_F(RecordMenu, AnEmptyListDoesNotOpen) {
    // With no races in the table and nobody recruited, the roster has no row to offer.
    data.put_table(info::race_number_table, {});
    inputter::state_t state;
    state.fresh_input = true;
    ASSERT_TRUE(command->open_child(state, [&](const camp::node_t::chain_t& chain) {
        return camp::make_record_menu(command->scene(), camp::command::records, chain);
    }));
    frames(2);
    auto records = focused<camp::record_menu_t>();
    ASSERT_TRUE(records);
    choose(1);
    // The refusal has a sound of its own, se003 instead of se001, and the records menu keeps the
    // focus.
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(focused<camp::record_menu_t>(), records);
}

} // namespace
