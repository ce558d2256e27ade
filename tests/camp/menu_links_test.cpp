// What the camp's menu hooks are given at start-up for the transfer lists and the camp's effect layer.

#include "camp/facility/facilities.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/shortcut_record_connect.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/camp_process.h"
#include "camp/show/effect_layer.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/unit.h"
#include "effect/effect.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace velmora;

// Connects the real shortcut and record menus to the global hooks, then tests what those hooks do.
// The hooks and the effects outlive a fixture, so the destructor clears both; otherwise the next
// test would start with the functions and effects of this one.
struct MenuLinks : test::camp_fixture_t {
    MenuLinks() { camp::connect_shortcut_and_record_menus(); }
    ~MenuLinks() override {
        CEffect::ClearAll();
        camp::menu_hooks() = {};
    }

    test::fresh_store_t store;
};

// A check result of 0 lets the transfer go ahead. Record 0 is cursed and has an owner, so it is
// refused with 9; record 1 has the same curse but nobody wears it, and record 2 is a plain stack.
// Index 3 lies past the end of the three records and must be refused too, with whatever nonzero
// code.
TEST_F(MenuLinks, ATransferRefusesOnlyWhatACurseBindsToItsWearer) {
    info::unitinf_t hook{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    info::unitinf_t bun{.id = 0x02000001, .kind = info::unit_kind_t::consumable};
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = hook.id, .info = &hook, .flags = data::item_flag::equipment | data::item_flag::cursed, .owner = 10},
           {.id = hook.id, .info = &hook, .flags = data::item_flag::equipment | data::item_flag::cursed},
           {.id = bun.id, .info = &bun, .stack = 3}};
    EXPECT_EQ(camp::menu_hooks().transfer_check(0), 9);
    EXPECT_EQ(camp::menu_hooks().transfer_check(1), 0);
    EXPECT_EQ(camp::menu_hooks().transfer_check(2), 0);
    EXPECT_NE(camp::menu_hooks().transfer_check(3), 0);
}

TEST_F(MenuLinks, TheCampEffectRaisesTwoFlourishesOverTheCamp) {
    camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
    // Counting first makes the check a difference, so effects already in the group do not matter.
    const std::int32_t before = CEffect::GroupCount(16);
    camp::camp_effect(*camp::current_camp(), false);
    EXPECT_EQ(CEffect::GroupCount(16), before + 2);
}

/// A floor on which an item that lies underfoot can be used on a carried one.
class floor_io_t final : public camp::camp_io_t {
public:
    [[nodiscard]] bool in_battle() const override { return true; }
    // Only records the call: the ids of the used item, of the item before and of the target, with
    // 0 standing for a null pointer. It takes nothing from the bag, and its result asks for the
    // open menus to be closed.
    result_id use_floor_skill(const item_t& item, input_t&, const item_t* before, const item_t* target) override {
        used.push_back({item.id, before ? before->id : 0, target ? target->id : 0});
        return result_close_tree;
    }

    std::vector<std::array<std::int32_t, 3>> used;
};

// Opens a camp whose floor interface reports a battle, with a lens and a sword in the unit table.
// The lens gets its sub_kind before the table is filled, because the table is given copies and a
// later change to the member would not reach it. The frames let the command menu take the focus
// before it is fetched.
struct FloorTargets : test::menu_fixture_t {
    FloorTargets() {
        data.put_document(u"btText", R"json({"0": {"43": "Close", "131": "Nothing here"}})json");
        lens.item.sub_kind = camp::target_use::appraise;
        data.put_table(info::unit_table, {lens, sword});
        camp::connect_shortcut_and_record_menus();
        camp::start_camp_process(floor, std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
    }
    ~FloorTargets() override { info::unit_table.fld_reset(); }

    info::unitinf_t lens{.id = 0x06000008, .kind = info::unit_kind_t::consumable};
    info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    std::shared_ptr<floor_io_t> floor = std::make_shared<floor_io_t>();
    std::shared_ptr<camp::command_menu_t> command;
};

TEST_F(FloorTargets, ALensUnderfootAppraisesACarriedPieceWhereItLies) {
    ASSERT_TRUE(command);
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = sword.id,
            .info = info::find_unitinf(sword.id),
            .flags = data::item_flag::equipment | data::item_flag::unidentified}};
    // The lens is a local record that never enters the bag, which is what makes it an item
    // underfoot rather than a carried one.
    const data::item_record_t underfoot{.id = lens.id, .info = info::find_unitinf(lens.id), .stack = 1};
    auto plugin = camp::menu_hooks().make_item_plugin(command->scene(), camp::command::use, underfoot);
    ASSERT_TRUE(dynamic_cast<camp::target_plugin_t*>(plugin.get()));
    inputter::state_t state;
    state.fresh_input = true;
    ASSERT_TRUE(camp::open_itemlist(*command, state, std::move(plugin)));
    frames(2);
    auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list);
    std::int32_t line = 0;
    while (line < list->widget()->line_count() &&
           !camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line))) {
        ++line;
    }
    ASSERT_TRUE(camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line))->second);
    choose(line);
    // One use was asked for: the lens is the item, and the sword is passed both as the item before
    // and as the target.
    EXPECT_THAT(floor->used, testing::ElementsAre(std::array<std::int32_t, 3>{lens.id, sword.id, sword.id}));
    // Nothing carried was used up for it.
    EXPECT_EQ(bag.size(), 1U);
}

} // namespace
