// A shortcut set for one of the two player characters alone, from the floor's skill list: Mira's Lantern Call, which
// her own skill table holds, goes into her first slot and leaves Pip's first slot as it was.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "camp/menu/item_list.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/shortcut_registration.h"
#include "camp/menu/skill_lists.h"
#include "foundation/util/any.h"
#include "store/keys/key_config.h"
#include "store/party/players.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t lantern_call = 0x1000002C;

class ShortcutOneCharacter : public cellars_fixture_t {
protected:
    ShortcutOneCharacter() : cellars_fixture_t("shortcut_one_character") {}

    /// Puts the registration's cursor on the row that puts the key into the character's slot alone.
    static bool point_at_put_for(std::int32_t race) {
        const auto menu = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(camp::focused_node());
        if (!menu || !menu->widget()) {
            return false;
        }
        for (std::int32_t line = 0; line < menu->widget()->line_count(); ++line) {
            const auto* choice = camp::payload_as<camp::shortcut_choice_t>(menu->widget()->entry_at(line));
            if (choice && choice->action == camp::shortcut_action::put && choice->who == race) {
                menu->widget()->set_pending_line(line);
                return true;
            }
        }
        return false;
    }
};

TEST_F(ShortcutOneCharacter, ASkillSetForMiraAloneLeavesPipsSlotAsItWas) {
    go_straight_down();
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    const data::shortcut_entry_t pips_slot = data::shortcut_table()[1][0];

    // The floor's menu: belongings, underfoot, then the skills; the 1 key over the call asks for its slot.
    press("Escape", 40);
    for (int row = 0; row < 2; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    ASSERT_TRUE(point_at_row<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
        return row.skill_id() == lantern_call;
    })) << log.take();
    game->frames(5);
    press("1", 30);
    const auto registration = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(camp::focused_node());
    ASSERT_TRUE(registration) << log.take();
    {
        // Both may hold it: her skill table lists it, and Pip has no table to refuse it.
        const camp::shortcut_choice_t both{camp::shortcut_action::put, camp::shortcut_action::both};
        const camp::shortcut_choice_t for_mira{camp::shortcut_action::put, data::first_player_id};
        const any::CAny both_row = any::CAny::from_object(both);
        const any::CAny mira_row = any::CAny::from_object(for_mira);
        EXPECT_EQ(registration->row_actions(&both_row).size(), 2u);
        EXPECT_EQ(registration->row_actions(&mira_row),
                  (std::map<std::int32_t, std::int32_t>{{data::first_player_id, camp::shortcut_action::put}}));
    }
    ASSERT_TRUE(point_at_put_for(data::first_player_id));
    game->frames(5);
    shot("for_mira_alone");
    press("Return", 30);

    EXPECT_EQ(data::shortcut_table()[0][0].id, lantern_call);
    EXPECT_EQ(data::shortcut_table()[1][0], pips_slot) << "Pip's slot is not touched";
    EXPECT_FALSE(std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(camp::focused_node()));
}

} // namespace
} // namespace test
