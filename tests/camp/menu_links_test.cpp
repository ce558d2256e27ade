// What the camp's menu hooks are given at start-up for the transfer lists and the camp's effect layer.

#include "camp/facility/facilities.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/shortcut_record_connect.h"
#include "camp/scene/camp_process.h"
#include "camp/show/effect_layer.h"
#include "camp/support/camp_fixture.h"
#include "data/tables/unit.h"
#include "effect/effect.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

struct MenuLinks : test::camp_fixture_t {
    MenuLinks() { camp::connect_shortcut_and_record_menus(); }
    ~MenuLinks() override {
        CEffect::ClearAll();
        camp::menu_hooks() = {};
    }

    test::fresh_store_t store;
};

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
    const std::int32_t before = CEffect::GroupCount(16);
    camp::camp_effect(*camp::current_camp(), false);
    EXPECT_EQ(CEffect::GroupCount(16), before + 2);
}

} // namespace
