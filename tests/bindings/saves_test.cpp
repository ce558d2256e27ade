/*
 * Runs the script functions for loading, shared variables and imports against saves written by the
 * fixture. Each test first puts known values into the store and saves them, then changes or loads
 * them from Lua. The outcome is read back through the C++ store, so both sides must agree.
 */
#include "bindings/families.h"
#include "script/variables.h"
#include "store/import/salvage.h"
#include "store/save/global_data.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/save_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

class SaveFunctions : public test::save_fixture_t {
protected:
    SaveFunctions() : save_fixture_t({bindings::bind_saves, bindings::bind_import_report}) {}
};

TEST_F(SaveFunctions, LoadASlotOrTheLatestAutomaticSave) {
    save(4, 40);
    set_ivalue(ivalue::money, 50);
    build_save_image({.title = u"Road", .save = true});

    // The order matters: 111 and 9 load nothing new and keep the 40 that slot 4 brought, while -7
    // brings the 50 of the automatic save.
    for (const auto& [slot, money] : {std::pair("4", 40), {"111", 40}, {"9", 40}, {"-7", 50}}) {
        EXPECT_EQ(scripts.eval(os::format("_LoadGameData(%s)", slot)), "");
        EXPECT_EQ(ivalue_at(ivalue::money), money) << slot;
    }
}

TEST_F(SaveFunctions, RedefineOneMemoryVariableOrAll) {
    build_save_image({.title = u"Road", .save = true});
    // Both variables are set afresh on each call; the merge then puts the shared values over them,
    // so only what the code has redefined survives. Naming MazeID alone gives 1 and 0.
    const auto shared_after = [&](std::string_view code) {
        set_named_int("MazeID", 1);
        set_named_int("MazeClear", 2);
        scripts.eval(code);
        merge_global_game_data();
        return std::pair(get_named_int("MazeID"), get_named_int("MazeClear"));
    };
    EXPECT_EQ(shared_after("_RedefinitionMemoryVar(nil)"), std::pair(0, 0));
    EXPECT_EQ(shared_after("_RedefinitionMemoryVar('MazeID')"), std::pair(1, 0));
    EXPECT_EQ(shared_after("_RedefinitionMemoryVar('*')"), std::pair(1, 2));
}

TEST_F(SaveFunctions, DriveAnImport) {
    // Must be set before the save, since the import reads it from there.
    set_ivalue(ivalue::storage_expansions, 0x1000);
    save(0, 1);
    EXPECT_EQ(scripts.eval("_SetImportSource('folgrin_1', nil, 0, 4) return _IsAvailableImport()"), "false");
    EXPECT_EQ(scripts.eval("_ResetImportData() return _ApplyImportData()"), "true");
    EXPECT_EQ(scripts.eval("_SetImportSource('folgrin_3', 'Third', 0, 4) return _ApplyImportData()"), "true");
    EXPECT_EQ(salvage().storage_expansions, 0x1000);

    // The call reports false but still empties the salvaged data.
    EXPECT_EQ(scripts.eval("BTL_ApplyImported()"), "false");
    EXPECT_EQ(salvage().storage_expansions, 0);

    edit_notimport_table() = {8, 9};
    EXPECT_EQ(scripts.eval("BTL_GetCannotImportItems('any')"), "{8,9}");
    EXPECT_EQ(scripts.eval("BTL_ResetCannotImportItems() return #BTL_GetCannotImportItems()"), "0");
}

} // namespace
} // namespace velmora::data
