// F2's table of the floor's keys, read row by row and played: on the cellars' first floor, the keys that a row names
// do what its label says. FOLGRIN_SHOTS keeps a picture of the table.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "device/sound/direct_sound.h"
#include "interface/hud/key_texts.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;
namespace guide_kind = Interface::guide_kind;
using Interface::input_key_text;

constexpr std::int32_t east = 2, west = 6;

class FloorKeyTable : public cellars_fixture_t {
protected:
    FloorKeyTable() : cellars_fixture_t("key_table") {}

    /// The keyboard cell of the row with that label, as the table draws it; empty without such a row.
    static std::string keys_of(std::u16string_view label) { return os::to_utf8(row_text(label, guide_kind::keyboard)); }

    /// The cell of that kind in the row with that label; empty without such a row.
    static std::u16string row_text(std::u16string_view label, std::int32_t kind) {
        for (std::int32_t id = Interface::guide_id::first_row;
             id < Interface::guide_id::first_row + Interface::guide_id::row_count; ++id) {
            if (input_key_text(id, guide_kind::label, 1, false) == label) {
                return input_key_text(id, kind, 1, false);
            }
        }
        return {};
    }

    /// The key that the table names, as the drive presses it.
    static std::string drive_key(const std::string& name) {
        static const std::map<std::string, std::string> keys{{"Ctrl", "Left Ctrl"},   {"Tab", "Tab"},
                                                             {"Space", "Space"},      {"Enter", "Return"},
                                                             {"Shift", "Left Shift"}, {"Return", "Return"}};
        const auto found = keys.find(name);
        return found == keys.end() ? name : found->second;
    }

    /// Holds the modifier that the cell names after "Move + ", then the arrow, and lets both go.
    void move_with(const std::string& cell, std::string_view arrow) {
        constexpr std::string_view move = "Move + ";
        ASSERT_TRUE(cell.starts_with(move)) << cell;
        const std::string modifier = drive_key(cell.substr(move.size()));
        game->hold(modifier);
        game->frames(2);
        game->hold(arrow);
        game->frames(30);
        game->release(arrow);
        game->frames(2);
        game->release(modifier);
        wait_for_turn();
    }

    static std::set<std::u16string> playing() {
        std::set<std::u16string> names;
        for (const auto& sound : DirectSound::GetBufferList()) {
            if (sound->IsPlaying()) {
                names.insert(sound->GetName());
            }
        }
        return names;
    }

    /// The sounds that play in the frames after the key, pressed once the last have died away.
    std::set<std::u16string> sounds_after(std::string_view key) {
        for (int frame = 0; frame < 300 && !playing().empty(); ++frame) {
            game->frames();
        }
        std::set<std::u16string> heard;
        game->key(key);
        for (int frame = 0; frame < 10; ++frame) {
            game->frames();
            heard.merge(playing());
        }
        return heard;
    }

    void SetUp() override {
        cellars_fixture_t::SetUp();
        go_straight_down();
        clear_enemies();
        clear_companions();
    }
};

TEST_F(FloorKeyTable, EachRowsKeysDoWhatItsLabelSays) {
    ASSERT_TRUE(turn_ready());
    const math::point_t start = mira()->position();

    game->key("F2");
    game->frames(20);
    shot("table");
    game->key("F2");
    wait_for_turn();

    // Turn: she faces the way, and stays where she is.
    const std::int32_t away = mira()->dir == east ? west : east;
    move_with(keys_of(u"Turn"), away == east ? "Right" : "Left");
    EXPECT_EQ(mira()->position(), start) << "Turn is " << keys_of(u"Turn");
    EXPECT_EQ(mira()->dir, away) << "Turn is " << keys_of(u"Turn");

    // Hurry: she walks.
    const std::int32_t turn_before = floor_picture().turn;
    move_with(keys_of(u"Hurry"), "Down");
    EXPECT_NE(mira()->position(), start) << "Hurry is " << keys_of(u"Hurry");

    // Wait: a turn goes by where she stands.
    const math::point_t here = mira()->position();
    const std::int32_t turn_after_walk = floor_picture().turn;
    EXPECT_GT(turn_after_walk, turn_before);
    command(drive_key(keys_of(u"Wait")));
    EXPECT_EQ(mira()->position(), here) << "Wait is " << keys_of(u"Wait");
    EXPECT_EQ(floor_picture().turn, turn_after_walk + 1) << "Wait is " << keys_of(u"Wait");

    // Menu: the key that Wait taps is the Menu row's too, and its row says that it is held; held, it opens the menu.
    const std::string menu = keys_of(u"Menu");
    const std::string menu_key = menu.substr(0, menu.find(" / "));
    ASSERT_EQ(menu_key, keys_of(u"Wait"));
    EXPECT_EQ(os::to_utf8(row_text(u"Menu", guide_kind::description)).rfind("Held", 0), 0U);
    game->hold(drive_key(menu_key));
    game->frames(60);
    game->release(drive_key(menu_key));
    game->frames(10);
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node())) << "Menu is " << menu;
    EXPECT_EQ(mira()->position(), here);
    game->key("Escape");
    wait_for_turn();

    // Act: she strikes the rat that she faces.
    const std::optional<math::point_t> beside = free_cell_beside(here);
    ASSERT_TRUE(beside);
    const foe_fight_t fight(add_unit_at(rat, *beside));
    carry_mira_to(*game, here, facing_toward(*beside));
    ASSERT_TRUE(fight.foe);
    const double hp = fight.foe->hp();
    command(drive_key(keys_of(u"Act")));
    EXPECT_TRUE(!fight.stands() || fight.foe->hp() < hp) << "Act is " << keys_of(u"Act");

    // Quick strike: the hurry key with Act strikes too.
    const foe_fight_t second(fight.stands() ? fight.foe : add_unit_at(rat, *beside));
    ASSERT_TRUE(second.foe);
    const double second_hp = second.foe->hp();
    const std::string quick = keys_of(u"Quick strike");
    const std::size_t plus = quick.find(" + ");
    ASSERT_NE(plus, std::string::npos) << quick;
    EXPECT_EQ(quick.substr(plus + 3), "Act");
    game->hold(drive_key(quick.substr(0, plus)));
    game->frames(2);
    command(drive_key(keys_of(u"Act")));
    game->release(drive_key(quick.substr(0, plus)));
    EXPECT_TRUE(!second.stands() || second.foe->hp() < second_hp) << "Quick strike is " << quick;
}

// With only the first skill known and Mira the one player, the second skill's key refuses with its sound, and the
// leader's key has nobody to change to: it does nothing, without a sound.
TEST_F(FloorKeyTable, TheSecondSkillKeyRefusesAndTheLeaderKeyKeepsMiraAlone) {
    ASSERT_TRUE(turn_ready());
    ASSERT_EQ(data::exist_table().size(), 1U);
    const floor_picture_t before = floor_picture();
    EXPECT_EQ(sounds_after("Delete"), std::set<std::u16string>{u"SE003"});
    EXPECT_EQ(sounds_after("Z"), std::set<std::u16string>{});
    EXPECT_EQ(floor_picture(), before);
    EXPECT_TRUE(turn_ready());
}

} // namespace
} // namespace test
