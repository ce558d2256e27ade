/*
 * Checks the game state behind a save: value tables, records, items, caches, reset, and the chunk
 * they are written to and read from. Tests set values through the edit functions or load a small
 * chunk made from JSON, then look at the tables or at the blobs of a newly written chunk. The
 * state is shared by the whole program, so tests that need an empty one clear or load it first.
 * Tables that were merely read are written back as they came, which is why changes must go through
 * the edit functions.
 */
#include "content/kdl_json.h"
#include "data/dungeon_selectors.h"
#include "klib/kdl_reader.h"
#include "script/host.h"
#include "store/records/reserve.h"
#include "store/state/backuped_resource.h"
#include "store/state/chunk.h"
#include "store/state/derived.h"
#include "store/state/item_cursor.h"
#include "store/state/script_values.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"
#include "store/support/save_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class GameState : public test::save_fixture_t {};

/// A chunk with these tables alone, each given as JSON.
os::bytes_t chunk_of(const std::map<std::string, std::string>& tables) {
    kdl_writer_t root = kdl_writer_begin_object();
    for (const auto& [name, json] : tables) {
        // A table is a document of its own, stored as a binary member of the root.
        root.key(name).put_binary(content::kdl_from_json(json));
    }
    return root.finish();
}

os::bytes_t saved_blob(std::string_view name) {
    const kdl_document_t chunk(test::store_chunk());
    const os::byte_view_t blob = chunk.root()[name].to_binary();
    // The bytes are copied out because the view points into the chunk, which ends with this
    // function.
    return {blob.begin(), blob.end()};
}

TEST_F(GameState, OnlyTheTwoHeroesHaveAPartner) {
    clear_store();
    // Players 10 and 20 are each other's partner; any other player here gets 0, as does mode 3.
    for (const auto& [player, partner] : {std::pair{0, 0}, {10, 20}, {20, 10}, {30, 0}}) {
        set_ivalue(ivalue::player_id, player);
        EXPECT_EQ(save_list_front_by_mode(1), player);
        EXPECT_EQ(save_list_front_by_mode(2), partner);
        EXPECT_EQ(save_list_front_by_mode(3), 0);
    }
}

TEST_F(GameState, ValueTablesGrowAndShrinkAtTheirEnd) {
    clear_store();
    // Index 5 needs six entries, so the gap before it is filled with zeros. Setting it back to 0
    // trims the zeros at the end, which leaves nothing.
    set_ivalue(5, 7);
    EXPECT_THAT(ivalue_table(), ElementsAre(0, 0, 0, 0, 0, 7));
    EXPECT_GE(ivalue_table().capacity(), 15);
    set_ivalue(5, 0);
    EXPECT_THAT(ivalue_table(), IsEmpty());

    set_ivalue(0, 1);
    set_ivalue(3, 4);
    // A zero beyond the end adds no entries.
    set_ivalue(9, 0);
    EXPECT_THAT(ivalue_table(), ElementsAre(1, 0, 0, 4));
    // With entry 3 gone, the zeros at 1 and 2 stand at the end and go too.
    set_ivalue(3, 0);
    EXPECT_THAT(ivalue_table(), ElementsAre(1));

    set_svalue(2, "text");
    EXPECT_EQ(svalue_at(2), "text");
    EXPECT_EQ(svalue_at(100), "");
    set_svalue(2, "");
    EXPECT_THAT(svalue_table(), IsEmpty());
}

TEST_F(GameState, AnAbsurdIndexIsRefused) {
    // The whole chunk is compared afterwards, so a refused index may not leave a trace in any of
    // the three tables.
    const os::bytes_t before = test::store_chunk();
    set_ivalue(-1, 1);
    set_fvalue(script_value_limit, 1);
    set_svalue(0x80000000, "text");
    EXPECT_THAT(log.take(), HasSubstr("store:ivalue: error. index(-1) is out of range."));
    EXPECT_EQ(test::store_chunk(), before);
}

TEST(Reservation, FollowsItsOwnerToANewNumber) {
    const std::map<std::int32_t, std::int32_t> new_ids{{12, 30}};
    reserve_t moved{reserve_t::kind_t::floor_objects, 12, 40, reserve_t::timer_for_turns(2), {7, 0}};
    reserve_t stays{reserve_t::kind_t::plain, 13, 40, 1, {}};
    // Owner 12 is in the map and becomes 30; owner 13 is not and keeps its number. Two turns give
    // a timer of 5, which the move leaves alone.
    moved.remap_owner(new_ids);
    stays.remap_owner(new_ids);
    EXPECT_EQ(moved, (reserve_t{reserve_t::kind_t::floor_objects, 30, 40, 5, {7, 0}}));
    EXPECT_EQ(stays.owner_id, 13);
}

TEST_F(GameState, TheChangeNoticeDropsWhatWasDerived) {
    const std::int32_t counter = store_change_counter();
    // Derived data are planted here so that their loss can be seen.
    passive_cache().current_player = std::make_shared<passive_map_t>();
    edit_status_data().pending = {1, 2, 3};
    // Nothing is derived from money, so the counter stands still.
    set_ivalue(ivalue::money, 5);
    EXPECT_EQ(store_change_counter(), counter);

    set_ivalue(ivalue::granted_passive, 3);
    // Setting the same value again gives no notice, so the counter rises by one, not two.
    set_ivalue(ivalue::granted_passive, 3);
    EXPECT_EQ(store_change_counter(), counter + 1);
    EXPECT_FALSE(passive_cache().current_player);
    EXPECT_EQ(status_data().pending, status_pending_t{});
}

TEST_F(GameState, AWholeChunkHoldsTheGamesMembersInTheirFormsAndNothingCutShort) {
    const os::bytes_t written = test::store_chunk();
    EXPECT_TRUE(is_whole_store_state(written));
    EXPECT_FALSE(is_whole_store_state(os::byte_view_t(written).first(written.size() - 1)));

    // A sound table comes first, so the verdict depends on the member added after it.
    const auto chunk_with = [](std::string_view name, os::byte_view_t blob) {
        kdl_writer_t root = kdl_writer_begin_object();
        root.key("kill").put_binary(content::kdl_from_json("[9]"));
        root.key(name).put_binary(blob);
        return root.finish();
    };
    const os::bytes_t battle = content::kdl_from_json(R"({"units": [1, 2]})");
    EXPECT_TRUE(is_whole_store_state(chunk_with("battle", battle)));
    EXPECT_TRUE(is_whole_store_state(chunk_with("avalet", {}))) << "an empty table reads as new";
    // Refused are a battle that is cut short or empty, an items table cut short, and a name that
    // no table has. The looser is_store_state accepts all four.
    for (const auto& [name, blob] : {std::pair{std::string_view("battle"), os::byte_view_t(battle).first(5)},
                                     {"battle", {}},
                                     {"items", os::byte_view_t(battle).first(5)},
                                     {"batlle", battle}}) {
        const os::bytes_t damaged = chunk_with(name, blob);
        EXPECT_FALSE(is_whole_store_state(damaged)) << name << " of " << blob.size() << " bytes";
        EXPECT_TRUE(is_store_state(damaged)) << "as an earlier title's save, it reads as far as it goes";
    }
    kdl_writer_t root = kdl_writer_begin_object();
    // The member "inf" is a plain array elsewhere, so a binary one has the wrong form.
    root.key("inf").put_binary(battle);
    EXPECT_FALSE(is_whole_store_state(root.finish())) << "a member in another form";
}

TEST_F(GameState, OnlyChangedTablesAreWrittenAnew) {
    // Neither table is in the form that the writer would give it.
    ASSERT_TRUE(load_script_data_state(chunk_of({{"kill", "[9, 0, 5]"}, {"exist", "[20, 10]"}})));
    // Reading drops the 0 and sorts the rest, but does not count as a change.
    EXPECT_THAT(kill_table(), ElementsAre(5, 9));
    EXPECT_THAT(avalet_table(), IsEmpty());
    edit_exist_table().insert(30);

    // The untouched table keeps its loaded bytes, the 0 included; the edited one is written anew
    // in sorted order.
    EXPECT_EQ(saved_blob("kill"), content::kdl_from_json("[9, 0, 5]"));
    EXPECT_EQ(saved_blob("exist"), content::kdl_from_json("[10, 20, 30]"));
    EXPECT_THAT(saved_blob("avalet"), IsEmpty());
    EXPECT_FALSE(has_status_record() || has_dungeon_record() || has_dung2_record());
}

TEST_F(GameState, TheCursorChangesItemsSoThatTheyAreSaved) {
    load_script_data_state(chunk_of({{"delivery", "[5, [7, 0, 2]]"}}));
    // The header is unlimited for this container, whatever the loaded 5 says.
    EXPECT_EQ(item_list(item_container_t::delivery).header, item_list_t::unlimited);
    // The list has one item, so index 1 is past its end and selects nothing.
    EXPECT_FALSE(select_item(item_container_t::delivery, 1).container);

    select_item(item_container_t::delivery, 0);
    edit_selected_item()->stack = 3;
    // The edit through the cursor must mark the table as changed, or the loaded blob with stack 2
    // would be written again.
    EXPECT_EQ(kdl_document_t(saved_blob("delivery")).root()[1][2].to_int(), 3);

    edit_item_list(item_container_t::delivery).records.clear();
    // The cursor still points at index 0, which no longer exists, and must give null.
    EXPECT_EQ(selected_item(), nullptr);
}

TEST_F(GameState, AResetLeavesANewGame) {
    // These limits come back below: 20 as the header of the item list, 6 as the last of the
    // ivalues, and 5 as the cap on the tp of 7.
    store.data.put_config({{0, 20}, {2, 6}, {3, 5}});
    set_ivalue(ivalue::seed_low, 5);
    EXPECT_EQ(random_seed_pair(), (seed_pair_t{5, 0}));
    // From here on the records are filled with values a new game does not have, so anything the
    // reset passes over would show.
    edit_status_data().tp = 7;
    EXPECT_EQ(status_count_clamped(), 5);
    edit_dungeon_data().tp_bonus = 1;
    dung2_record().remembered_tp = 1;
    edit_result_table().result = 1;
    stored_battle_document() = {1};
    item_cursor().owned.emplace();
    keyed_engines()[1] = {};
    set_dungeon_mode(1, 2, 3, true);
    // Others' caches are emptied once the tables are new.
    std::string calls;
    store_hooks().clear_caches = [&] { calls += has_dungeon_record() ? "too early" : "caches"; };

    reset_game_state();
    EXPECT_EQ(calls, "caches");
    EXPECT_THAT(ivalue_table(), ElementsAre(0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 6));
    EXPECT_EQ(random_seed_pair(), (seed_pair_t{362436069, 123456789}));
    EXPECT_EQ(item_list(item_container_t::items).header, 20);
    EXPECT_EQ(result_table(), result_record_t{});
    EXPECT_FALSE(has_status_record() || has_dungeon_record() || has_dung2_record() || selected_item());
    EXPECT_TRUE(stored_battle_document().empty() && keyed_engines().empty());
    EXPECT_EQ(dungeon_selectors().mode, 0);
}

TEST_F(GameState, TheSelectorsReadInTheOldFormAndTheNew) {
    // The old form has one flag, and true gives level 1. The new form lists value, level, mode and
    // flag after it: 7, 2, 1 and true.
    const std::pair<const char*, std::tuple<int, int, int, bool>> cases[] = {
        {R"({"inf": [true]})", {0, 1, 0, false}},
        {R"({"inf": [false, 7, 2, 1, true]})", {1, 2, 7, true}},
    };
    for (const auto& [json, expected] : cases) {
        load_script_data_state(content::kdl_from_json(json));
        const dungeon_selectors_t& read = dungeon_selectors();
        EXPECT_EQ(std::tuple(read.mode, read.level, read.value, read.flag), expected);
    }
}

TEST_F(GameState, TheScriptsAreAskedForTheStorageSizeOncePerReset) {
    // The script counts its calls; the reset must use the answer already fetched and not ask
    // again.
    scripts.eval("asked = 0 function DAT_GetStorageSettings() asked = asked + 1 return 30, 90, 5 end");
    EXPECT_EQ(storage_settings(), (storage_settings_t{30, 90, 5, true}));
    reset_game_state();
    EXPECT_EQ(item_list(item_container_t::strage).header, 30);
    EXPECT_EQ(scripts.eval("asked"), "1");

    // Too few values, a value of the wrong type and an error all leave the base capacity at 30.
    // The settings are invalidated each time, or the script would not be asked.
    for (const char* const body : {"return 1, 2", "return 1, {}, 3", "error('no')"}) {
        scripts.eval(std::string("function DAT_GetStorageSettings() ") + body + " end");
        invalidate_storage_settings();
        EXPECT_EQ(storage_settings().base_capacity, 30) << body;
    }
}

TEST_F(GameState, BackedUpResourcesLiveWhileAScriptHoldsThem) {
    auto resource = std::make_shared<int>();
    // The weak pointer is taken before the move, after which resource is empty. It watches the
    // object without keeping it alive.
    const std::weak_ptr watch = resource;
    make_btl_backuped_resource({std::move(resource)})->push(script_state());
    lua::set_global(script_state(), btl_backuped_resource_t::global_name);
    // The global still refers to the resource, so a collection may not free it. Once the global is
    // nil, the next one must.
    collect_script_garbage();
    EXPECT_FALSE(watch.expired());

    scripts.eval("btl_backuped_resource = nil");
    collect_script_garbage();
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace velmora::data
