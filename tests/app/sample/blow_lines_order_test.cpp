// The lines of a blow that fells a foe in the lighthouse cellars come in the order of what happened: the damage, the
// fall, then what Mira gained by it. FOLGRIN_SHOTS keeps a picture of the log.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t shove = 0x10000500;

class BlowLinesOrder : public cellars_fixture_t {
protected:
    explicit BlowLinesOrder(ground_t ground = ground_t::sample) : cellars_fixture_t("blow_lines_order", ground) {}
};

class ProvingBlowLinesOrder : public BlowLinesOrder {
protected:
    ProvingBlowLinesOrder() : BlowLinesOrder(ground_t::proving) {}
};

TEST_F(BlowLinesOrder, DamageThenDefeatThenGain) {
    go_down();
    ASSERT_NO_FATAL_FAILURE(fell_the_rat_ahead());
    const std::string log = log_text();
    const std::size_t defeat = log.find("[ff8000]Cellar Rat[] was defeated.\n");
    ASSERT_NE(defeat, std::string::npos) << log;
    // The felling blow's own damage line, the last before the fall.
    const std::size_t damage = log.rfind("[ff8000]Cellar Rat[] takes ", defeat);
    const std::size_t gain = log.find("Mira gained ");
    ASSERT_NE(damage, std::string::npos) << log;
    ASSERT_NE(gain, std::string::npos) << log;
    EXPECT_LT(defeat, gain) << log;
    EXPECT_EQ(log.find("Mira gained "), log.find("Mira gained ", defeat)) << "no gain before the fall\n" << log;
}

// The proving ground's shove knocks the rat ahead of Mira into the rat behind it, and the crash fells that one.
TEST_F(ProvingBlowLinesOrder, ACrashThatFellsIsToldBeforeTheGain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    mira()->dir = 4;
    for (int ahead = 1; ahead <= 4; ++ahead) {
        clear_cell({mira()->rect.left, mira()->rect.top + ahead});
    }
    const auto first = rat_ahead(1);
    const auto second = rat_ahead(2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    second->set_hp(1.0, false);
    static_cast<void>(resolve_use(*mira(), shove));
    game->frames(180);
    shot("crash");
    // The crash's damage to the rat behind comes before what Mira gains by its fall.
    const std::string log = log_text();
    const std::size_t crash = log.find("It crashes into [ff8000]Cellar Rat[]!\n");
    // A unit taken off the floor by a crash rather than by the blow: its gain names the receiver alone.
    const std::size_t gain = log.find("[80ffff]Mira[] gained ");
    ASSERT_NE(crash, std::string::npos) << log;
    ASSERT_NE(gain, std::string::npos) << log;
    const std::size_t damage = log.find("[ff8000]Cellar Rat[] takes 1 damage.\n", crash);
    ASSERT_NE(damage, std::string::npos) << log;
    EXPECT_LT(damage, gain) << log;
    EXPECT_LT(second->hp(), 1) << "the crash felled the rat behind";
    // The rat behind is no target of the shove, yet its fall is told, once; the rat ahead still stands.
    const std::size_t defeat = log.find("[ff8000]Cellar Rat[] was defeated.\n");
    ASSERT_NE(defeat, std::string::npos) << log;
    EXPECT_LT(damage, defeat) << log;
    EXPECT_EQ(log.rfind("[ff8000]Cellar Rat[] was defeated.\n"), defeat) << log;
    EXPECT_GE(first->hp(), 1);
    // The row ends against the wall: "It" is the foe that hit it, in a foe's colour.
    EXPECT_NE(log.find("[ff8000]It[] slams into the wall!\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[80ffff]It[]"), std::string::npos) << log;
}

} // namespace
} // namespace test
