/*
 * Exercises the import of a save from an earlier title of the series into a new game. The fixture
 * plays a short game, moves its save into a sibling folder named after the title and restarts, so
 * the old data has to come back from disk. set_import_source queues what to read,
 * apply_import_data gathers it into salvage(), and apply_imported hands the salvage to the running
 * game. The tests depend on that order, and on the folder name, which decides how the saved
 * numbers are read.
 */
#include "data/tables/companion.h"
#include "script/host.h"
#include "store/import/apply.h"
#include "store/import/import_source.h"
#include "store/import/salvage.h"
#include "store/save/hooks.h"
#include "store/state/script_values.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"
#include "store/support/save_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using info::unit_kind_t;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

enum : std::int32_t { herb = 100, relic, old_relic, spear, bow, stranger };

class Import : public test::save_fixture_t {
protected:
    Import() {
        // The mask of a weapon goes into item.stack_limit. Unit 20 has equipment_mask 4, which
        // shares a bit with the spear's 4 and none with the bow's 8.
        const auto weapon = [](std::int32_t id, std::int32_t appearance, std::int32_t mask) {
            return info::unitinf_t{
                .id = id, .appearance_id = appearance, .kind = unit_kind_t::weapon, .item = {.stack_limit = mask}};
        };
        const auto keepsake = [](std::int32_t id) {
            return info::unitinf_t{.id = id, .kind = unit_kind_t::valuable, .flags = {info::unit_flag_t::dungeon_only}};
        };
        store.data.put_table(info::unit_table, {{.id = 20, .kind = unit_kind_t::unit, .unit = {.equipment_mask = 4}},
                                                {.id = herb, .kind = unit_kind_t::consumable},
                                                keepsake(old_relic),
                                                keepsake(relic),
                                                weapon(spear, 0x21000022, 4),
                                                weapon(bow, 0x21000023, 8)});
        // A companion is matched across titles through the last number of a row. For folgrin_2,
        // category (2, 2) turns race 500 into 7, and the companion category turns 7 into 600. Race
        // 510 leads to 8, which has no companion row, and 520 has no row at all.
        store.data.put_table(info::race_number_table, {{info::race_category(2, 2), 500, 7},
                                                       {info::race_category(2, 2), 510, 8},
                                                       {info::race_category(1, 1), 500, 9},
                                                       {info::companion_race_category, 600, 7}});
    }

    [[nodiscard]] std::filesystem::path folder_of(std::string_view title) const {
        return files.write_folder().parent_path() / title / "save";
    }

    /// Saves the running game into slot 0 of an earlier title, and starts anew.
    void hand_over(std::string_view title) {
        // Slot 0 is written as save001.dat. The folder has to exist before the rename, which
        // creates no parents, and the move leaves no copy among the game's own saves.
        save(0, 1);
        std::filesystem::create_directories(folder_of(title));
        std::filesystem::rename(save_folder() / "save001.dat", folder_of(title) / "save001.dat");
        restart_program();
    }

    void play_earlier_title(std::string_view title) {
        edit_item_list(item_container_t::items).records = {
            {.id = herb, .flags = item_flag::unidentified, .stack = 3, .rot = 5},
            {.id = spear, .flags = item_flag::equipment | item_flag::cursed, .owner = 10, .level = 4},
            {.id = stranger, .stack = 1}};
        edit_item_list(item_container_t::strage).records = {
            {.id = bow, .flags = item_flag::equipment}, {.id = relic, .stack = 1}, {.id = old_relic, .stack = 1}};
        edit_dvalet_table() = {{500, {500, {0, 1, 2, 3}}}, {510, {510}}, {520, {520, {0, 9, 9, 9}}}};
        edit_vyriki_table() = {{500, 40}};
        edit_ryriki_table() = {{500, 2}};
        edit_bexp_table() = {{500, 900}};
        edit_build_table() = {{3, {.best_exp = 1}}};
        set_ivalue(16, 0x1000);
        set_ivalue(17, 0x3001);
        hand_over(title);
    }
};

TEST(SeriesTitle, IsReadFromTheFolderName) {
    // Spaces and one underscore before the name are skipped, and text after the digits is ignored.
    // The number is kept in 16 bits: 65538 is 65536 + 2 and gives 2. A capital letter, a second
    // underscore or a minus sign yields the empty title.
    const std::pair<std::u16string_view, series_title_t> cases[] = {
        {u"folgrin_3", {2, 3}},
        {u"  _tosnavel_1trial", {1, 1}},
        {u"durmiva_65538", {32, 2}},
        {u"Folgrin_3", {}},
        {u"__folgrin_3", {}},
        {u"folgrin_-3", {}},
        {u"", {}},
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(identify_series_title(title), expected) << os::to_utf8(title);
    }
}

TEST_F(Import, CarriesItemsAndGrowthIntoANewGame) {
    play_earlier_title("folgrin_2");
    set_import_source({u"folgrin_2", u"Second"}, 0, 7);
    ASSERT_TRUE(apply_import_data());
    EXPECT_EQ(GetFrameLabel(), "top");

    // The salvage outlives this reset. Companion 600 is set up before apply_imported, so that the
    // values of 500 have an entry to land in.
    reset_game_state();
    edit_dvalet_table() = {{600, {600}}};
    set_storage_settings({.base_capacity = 20, .capacity_limit = 99, .capacity_step = 5, .valid = true});
    EXPECT_TRUE(apply_imported());

    // Owner, curse, rot and the unidentified mark are gone, while level and stack stay. The bow,
    // whose mask unit 20 does not share, and the stranger, which has no table row, are not
    // delivered.
    EXPECT_THAT(item_list(item_container_t::delivery).records,
                ElementsAre(item_record_t{.id = spear, .info = info::find_unitinf(spear), .flags = 0x11, .level = 4},
                            item_record_t{.id = herb, .info = info::find_unitinf(herb), .flags = 0x10, .stack = 3}));
    // Both keepsakes are reported in the order of the unit table, where old_relic stands first
    // although its id is higher and it was stored last.
    EXPECT_THAT(cannot_import_items(), ElementsAre(old_relic, relic));
    EXPECT_EQ(build_table(), (build_map_t{{3, {.best_exp = 1}}}));
    EXPECT_EQ(dvalet_table().at(600).youkon, (std::array{0, 1, 2, 3}));
    EXPECT_EQ(vyriki_table(), (id_map_t{{600, 40}}));
    EXPECT_EQ(ryriki_table(), (id_map_t{{600, 2}}));
    EXPECT_EQ(bexp_table(), (id_map_t{{600, 900}}));
    // For folgrin_2 the expansions come from value 17: 0x3001 without its lowest bit is 0x3000.
    // The two set bits add a step of 5 each to the base capacity of 20, which gives 30.
    EXPECT_EQ(item_list(item_container_t::strage).header, 30);
    EXPECT_EQ(ivalue_at(ivalue::storage_expansions), 0x3000);
    EXPECT_FALSE(apply_imported());
}

TEST_F(Import, TheTitleDecidesWhatTheRestMeans) {
    play_earlier_title("tosnavel_1");
    play_earlier_title("other");
    set_import_source({u"tosnavel_1"}, 0, salvage_flag::the_rest);
    apply_import_data();
    // For tosnavel_1 the expansions come from value 16 instead, and the build saved under 3 turns
    // up under 9.
    EXPECT_EQ(salvage().storage_expansions, 0x1000);
    EXPECT_TRUE(salvage().builds.contains(9));

    // start_afresh drops what the first import gathered, so the build from tosnavel_1 is gone.
    set_import_source({u"other"}, 0, salvage_flag::the_rest | salvage_flag::start_afresh);
    apply_import_data();
    EXPECT_EQ(salvage().items.size(), 3);
    EXPECT_THAT(salvage().builds, IsEmpty());
}

TEST_F(Import, TheQueueHoldsOneRequestForEachSetOfFlags) {
    play_earlier_title("folgrin_2");
    set_import_source({u"folgrin_2"}, 5, salvage_flag::fourth_weapons);
    set_import_source({u"folgrin_2"}, 111, 0);
    set_import_source({u"folgrin_2"}, 0, salvage_flag::the_rest);
    set_import_source({u"folgrin_2"}, 0, salvage_flag::third_weapons);
    set_import_source({u"folgrin_2"}, 0, salvage_flag::fourth_weapons);
    set_import_source({u"folgrin_1"}, -1, salvage_flag::third_weapons);
    set_import_source({}, -1, salvage_flag::the_rest);

    // One request is handled per call, and its items join those already gathered. False means that
    // another request is waiting, true that the queue is done.
    EXPECT_FALSE(apply_import_data());
    EXPECT_THAT(salvage().items, ElementsAre(Field(&item_record_t::id, bow)));
    EXPECT_TRUE(apply_import_data());
    EXPECT_THAT(salvage().items, ElementsAre(Field(&item_record_t::id, bow), Field(&item_record_t::id, spear)));
}

TEST_F(Import, LooksOnlyInTheTitlesOwnFolder) {
    store.data.put_document(u"btText", R"({"0": {"61": "No saves of %s."}})");
    test::write_file(folder_of("folgrin_2") / "save001.dat", "x");
    test::write_file(folder_of("..") / "save001.dat", "x");
    std::filesystem::create_directories(folder_of("folgrin_1") / "save001.dat");
    EXPECT_EQ(find_newest_save(u"folgrin_2"), u"HarbelinWorks\\folgrin_2");

    // A title is looked up only if it is a plain folder name. The .. and the longer ways to
    // folgrin_2 would lead to the files written above if they were simply joined to the path.
    for (const char16_t* const title : {u"folgrin_1", u"..", u"x\\..\\folgrin_2", u"./folgrin_2", u"folgrin_?", u""}) {
        set_import_source({title, u"First"}, -1, 0);
        EXPECT_EQ(import_available_text(), u"No saves of First.") << os::to_utf8(title);
    }

    // What was looked for once stays as it was found until the next start.
    test::write_file(folder_of("folgrin_1") / "save002.dat", "x");
    set_import_source({u"folgrin_1"}, -1, 0);
    EXPECT_FALSE(import_available());
    reset_import();
    EXPECT_EQ(find_newest_save(u"folgrin_1"), u"HarbelinWorks\\folgrin_1");
}

TEST_F(Import, ASaveFromABattleIsNotOffered) {
    hand_over("folgrin_1");
    store_hooks().write_battle_state = [](kdl_writer_t&) { return true; };
    hand_over("folgrin_2");
    int reinitialized = 0;
    save_hooks().reinitialize_scripts = [&] { ++reinitialized; };

    set_import_source({u"folgrin_2"}, -1, 0);
    EXPECT_FALSE(test_import_slot(0));
    set_import_source({u"folgrin_1"}, -1, 0);
    EXPECT_TRUE(test_import_slot(0));
    EXPECT_FALSE(test_import_slot(1));
    // The three test_import_slot calls reinitialize the scripts once each, also when the slot is
    // refused or empty.
    EXPECT_EQ(reinitialized, 3);
}

TEST_F(Import, AResumedImportBeginsAtTheStartScriptAndLeavesOurSavesAlone) {
    save(interrupt_slot, 300);
    std::filesystem::create_directories(folder_of("folgrin_2"));
    std::filesystem::copy(save_folder(), folder_of("folgrin_2"));
    scripts.write_labels("start", "function label.top() end");
    // The hook fails the test if it is called, since an import begins at the start script and not
    // at the saved point.
    save_hooks().replay = [](const save_point_t&) { ADD_FAILURE(); };
    const auto before = save_files();

    set_import_source({u"folgrin_2"}, -1, 0);
    EXPECT_EQ(LoadScriptData(save_folder_t::import, load_command_id(interrupt_slot), load_mode_t::resume),
              load_result_t::ok);
    EXPECT_EQ(GetFrameScriptName(), u"start");
    EXPECT_EQ(save_files(), before);
}

} // namespace
} // namespace velmora::data
