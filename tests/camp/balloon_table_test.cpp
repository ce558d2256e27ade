/*
 * Fills the camp's balloon tables with traits and powers and compares their rows, colours and
 * sizes. The fixture provides the picture, the texts and one valet in a global store, which it
 * clears before and after each test. The fill functions look the valet up by its id, and rows_of
 * turns the finished table into text and colours that can be compared. Power texts come from a
 * hook that the test supplies. A second fixture repeats the measurements on a larger screen.
 */
#include "camp/scene/hooks.h"
#include "camp/show/balloon_table.h"
#include "camp/support/camp_fixture.h"
#include "data/support/data_folder.h"
#include "data/support/language.h"
#include "data/text/text_table.h"
#include "store/state/reset.h"
#include "store/state/tables.h"
#include "ui/menu2/text/shared_font.h"
#include "ui/support/menu_art.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::int32_t pip = 0x01000010;

struct BalloonTables : test::camp_fixture_t {
    explicit BalloonTables(math::extent_t screen = {1280, 720}) : camp_fixture_t(screen) {
        // The store outlives a test, so what another one left must go before the entries are
        // written.
        data::clear_store();
        write_picture("bmp/balloon.png", test::menu_art::balloon());
        data.put_config({{188, std::int32_t{4}}});
        // Trait names are found by number: the level adds 1 and the parameter 256, so Tough at
        // 738263297 is followed by Tougher at 738263298, and Bright, the first level of Mind, is
        // 738263553.
        data.put_document(u"btText", R"json({
            "0": {"61": "Powers", "150": "Lv", "156": "%s traits", "293": "x", "294": "Body", "295": "Mind",
                  "296": "Luck"},
            "1": {"738263297": ["b1", "Tough"], "738263298": ["b2", "Tougher"], "738263299": ["b3", "Toughest"],
                  "738263300": ["b4", "Iron"], "738263553": ["m1", "Bright"], "738263809": ["l1"]}})json");
        auto& valet = data::edit_dvalet_table()[pip];
        valet.unit_id = pip;
        // Parameters count from 1: Body is 2, Mind 1 and Luck 0.
        valet.youkon = {0, 2, 1, 0};
    }
    ~BalloonTables() override {
        data::clear_store();
        reset_bt_text();
    }

    /// Each row's cells joined, with its colour.
    static std::vector<std::pair<std::u16string, gfx::color_t>> rows_of(camp::balloon_table_t& table) {
        // The bar after each cell keeps empty ones visible: a title, which stands in the middle of
        // three cells, reads "|Body traits||".
        std::vector<std::pair<std::u16string, gfx::color_t>> rows;
        for (const auto& row : table.rows()) {
            std::u16string joined;
            for (const auto& cell : row.cells) {
                joined += cell.text + u"|";
            }
            rows.emplace_back(joined, row.colour);
        }
        return rows;
    }

    // Although the member has the name of the namespace, data:: still means the namespace, because
    // a name before :: is never looked up as a variable.
    test::data_folder_t data;
};

TEST_F(BalloonTables, ATableMeasuresItsColumnsAndSumsItsRows) {
    camp::balloon_table_t table;
    ASSERT_TRUE(table.has_font());
    EXPECT_EQ(table.font_size(), 20);
    EXPECT_EQ(table.row_height(), 24);
    EXPECT_EQ(table.width(), 240);
    EXPECT_EQ(table.pad(), 0);
    table.add_title(u"A title far wider than any cell", 30);
    table.add_triple(24, 0xFF000000, u"Lv", 1, u"Tough");
    table.add_triple(24, 0xFF000000, u"Lv", 10, u"Tougher");
    table.layout();
    // The title's 30 and two rows of 24.
    EXPECT_EQ(table.height(), 78);
    ASSERT_EQ(table.column_widths().size(), 3U);
    // The title does not widen its column; the longer number and name do.
    EXPECT_EQ(table.column_widths()[1], table.rows()[2].cells[1].width);
    EXPECT_EQ(table.column_widths()[2], table.rows()[2].cells[2].width);
    EXPECT_GT(table.rows()[0].cells[1].width, table.column_widths()[1]);
}

TEST_F(BalloonTables, TakeTheProportionalInterfaceFace) {
    // A language whose two interface faces differ.
    const test::language_scope_t language(R"({"font": {"monointerfacem": true, "condensedinterfacep": false}})");
    const camp::balloon_table_t table;
    ASSERT_TRUE(table.has_font());
    const auto face_of = [](font_set_id_t face) {
        const font::log_font_t font = menu2::font_description({.size = 20, .face = face}).font;
        return std::pair(font.face_name, font.pitch_and_family);
    };
    // If the two faces were the same, the comparison below would pass with either of them.
    ASSERT_NE(face_of(font_set_id_t::interface_p), face_of(font_set_id_t::interface_m));
    const font::log_font_t& font = table.font()->description().font;
    EXPECT_EQ(std::pair(font.face_name, font.pitch_and_family), face_of(font_set_id_t::interface_p));
}

using row_t = std::pair<std::u16string, gfx::color_t>;
// Black marks levels held, grey those still out of reach, blue a level gained and red one lost.
constexpr gfx::color_t black = 0xFF000000;
constexpr gfx::color_t grey = 0xFFA0A0A0;
constexpr gfx::color_t blue = 0xFF3F7FFF;
constexpr gfx::color_t red = 0xFFFF3F3F;
constexpr gfx::color_t title = 0xFF3F7F3F;

TEST_F(BalloonTables, OneParameterShowsEveryNamedLevelAndMarksTheStep) {
    // Body stands at 2; a rise of one shows 3 and marks it, the last level reached.
    const std::array<std::int32_t, 4> up{0, 1, 0, 0};
    camp::balloon_table_t raised;
    camp::fill_trait_table(raised, pip, 1, &up, 1);
    EXPECT_THAT(rows_of(raised), ElementsAre(row_t{u"|Body traits||", title}, row_t{u"Lv|1|Tough|", black},
                                             row_t{u"Lv|2|Tougher|", black}, row_t{u"Lv|3|Toughest|", blue},
                                             row_t{u"Lv|4|Iron|", grey}));
    camp::balloon_table_t lowered;
    // Without a change list the valet already stands at the lowered value: Body is 2, so the level
    // just lost is 3, and that row is red.
    camp::fill_trait_table(lowered, pip, 1, nullptr, -1);
    EXPECT_THAT(rows_of(lowered),
                ElementsAre(row_t{u"|Body traits||", title}, row_t{u"Lv|1|Tough|", black},
                            row_t{u"Lv|2|Tougher|", black}, row_t{u"Lv|3|Toughest|", red}, row_t{u"Lv|4|Iron|", grey}));
    camp::balloon_ptr balloon = camp::show_trait_table(pip, 1, &up, 1);
    ASSERT_TRUE(balloon);
    clear(0xFF000000);
    text_layout_draw(*balloon);
    keep_screenshot("camp_trait_table");
    // The row text is drawn inside the balloon's frame.
    const math::rect_t at = balloon->rect;
    int dark = 0;
    for (int y = at.top; y < at.bottom; y += 2) {
        for (int x = at.left; x < at.right; x += 2) {
            dark += (pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 0);
}

TEST_F(BalloonTables, AllParametersShowGainsAndLossesUnderTheirTitles) {
    // Body 2 loses one, Mind 1 gains one (level 2 has no name), Luck stays at 0.
    const std::array<std::int32_t, 4> change{0, -1, 1, 0};
    camp::balloon_table_t table;
    camp::fill_trait_table(table, pip, 0, &change, 0);
    // With parameter 0 each parameter that has rows gets a title, so Luck at 0 is left out
    // altogether. Unlike in the table for one parameter, levels 3 and 4 of Body are not listed.
    EXPECT_THAT(rows_of(table),
                ElementsAre(row_t{u"|Body traits||", title}, row_t{u"Lv|1|Tough|", black}, row_t{u"Lv|2|Tougher|", red},
                            row_t{u"|Mind traits||", title}, row_t{u"Lv|1|Bright|", black}));
    // Before the second title the last row grows by two fifths of a row.
    EXPECT_EQ(table.rows()[2].height, 24 + 24 * 2 / 5);
    EXPECT_EQ(table.rows()[0].height, 30);
}

TEST_F(BalloonTables, PowersShowTheirSlotsAndAPreviewsNewTexts) {
    // Slots 1 to 3 hold a power each, and an entry that is no slot power is left out.
    static const info::ranged_entry_t slots[] = {
        {.id = 1, .from = info::ranged_entry_t::open, .to = 1},
        {.id = 2, .from = info::ranged_entry_t::open, .to = 2},
        {.id = 3, .from = info::ranged_entry_t::open, .to = 3},
        {.id = 4, .from = 1, .to = 10},
    };
    std::vector<std::int32_t> values_asked;
    // Stands in for the power list: it notes the value it is asked for and puts the tag before the
    // text of an entry beyond that value. With value 2, entry 2 gives "P2" and entry 3 the tag and
    // "P3".
    camp::camp_hooks().valet_power_list = [&](std::int32_t, std::int32_t, std::int32_t value, std::u16string_view tag) {
        values_asked.push_back(value);
        std::vector<camp::camp_hooks_t::power_entry_t> list;
        for (const auto& entry : slots) {
            const bool reached = entry.to <= value;
            list.push_back(
                {&entry, reached,
                 (reached ? u"" : std::u16string(tag)) + u"P" + std::u16string(1, char16_t(u'0' + entry.id))});
        }
        return list;
    };
    camp::balloon_table_t plain;
    ASSERT_TRUE(camp::fill_power_table(plain, {.id = pip}));
    // Without youriki ranks every rank value is 0, so the slot cells are empty, and the cap of 0 reaches no slot.
    EXPECT_THAT(rows_of(plain), ElementsAre(row_t{u"|Powers||", title}, row_t{u"|[a0a0a0]P1|", black},
                                            row_t{u"|[a0a0a0]P2|", black}, row_t{u"|[a0a0a0]P3|", black}));

    camp::balloon_table_t previewed;
    // The first table has already asked the hook, and its calls must not be counted here.
    values_asked.clear();
    ASSERT_TRUE(camp::fill_power_table(previewed, {.id = pip, .preview = 2}));
    // The preview list is asked at rank 0 + 2: slots 1 and 2 take its texts; slot 3 stays out of reach, in grey.
    ASSERT_EQ(values_asked.size(), 2U);
    EXPECT_EQ(values_asked[0], 2);
    // The hook writes the tag once before a text out of reach; P3 carries a second one in front of
    // it.
    EXPECT_THAT(rows_of(previewed), ElementsAre(row_t{u"|Powers||", title}, row_t{u"|P1|", black},
                                                row_t{u"|P2|", black}, row_t{u"|[a0a0a0][a0a0a0]P3|", black}));

    camp::balloon_table_t nobody;
    // An id of 0 or one without a valet gives no table, and nothing is shown.
    EXPECT_FALSE(camp::fill_power_table(nobody, {.id = 0}));
    EXPECT_FALSE(camp::show_power_table({.id = 0x01000099}));
    EXPECT_TRUE(camp::show_power_table({.id = pip}));
}

struct WideBalloonTables : BalloonTables {
    WideBalloonTables() : BalloonTables({1920, 1200}) {}
};

TEST_F(WideBalloonTables, FollowTheScreenThatIsShownNow) {
    // 1920 x 1200 shows the game at 1.5 times, 60 pixels down.
    EXPECT_EQ(camp::trait_table_position(), (math::point_t{288, 600}));
    EXPECT_EQ(camp::power_table_position(), (math::point_t{288, 708}));
    camp::balloon_table_t table;
    // The 20 of the smaller screen times 1.5.
    EXPECT_EQ(table.font_size(), 30);
    EXPECT_EQ(table.pad(), 4);
}

} // namespace
