// How a foe acts again in its turn when the player's use of that turn was laid on one of its own side: the pack rat,
// whose passive-127 row names an attack laid on a unit of the rat's own side, bites twice in a turn in which Mira
// strikes another rat, and once when her swing touches nobody. FOLGRIN_SHOTS keeps a picture.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t pack_rat = 761;
constexpr std::int32_t north = 0, south = 4;

class ProvingPackBite : public cellars_fixture_t {
protected:
    ProvingPackBite() : cellars_fixture_t("proving_pack_bite", ground_t::proving) {}

    /// How many times the log names the pack rat attacking, in all.
    [[nodiscard]] static int bites() {
        const std::string name = "[ff8000]Pack Rat[] attacks.";
        const std::string log = log_text();
        int count = 0;
        for (std::size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) {
            ++count;
        }
        return count;
    }
};

// The pack rat stands above Mira. Her swing at the empty cell below her touches nobody, and the rat bites once; her
// blow at a cellar rat below her is laid on one of the pack rat's side, and in that turn it bites twice.
TEST_F(ProvingPackBite, AFoeBitesTwiceInATurnWhoseAttackWasLaidOnItsOwnSide) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t above{mira()->rect.left, mira()->rect.top - 1};
    const math::point_t below{mira()->rect.left, mira()->rect.top + 1};
    clear_cell(above);
    const auto foe = add_unit_at(pack_rat, above);
    ASSERT_TRUE(foe);
    ASSERT_EQ(facing_toward(above), north);
    const struct {
        bool rat_below;
        int bites;
        const char* what;
    } cases[] = {{false, 1, "a swing that touches nobody"}, {true, 2, "a blow at a rat of the pack rat's side"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_cell(below);
        if (c.rat_below) {
            ASSERT_TRUE(add_unit_at(rat, below));
        }
        (void)mira()->set_hp(mira()->max_hp(), true);
        (void)foe->set_hp(foe->max_hp(), false);
        mira()->dir = south;
        const int before = bites();
        command("Return");
        ASSERT_TRUE(scene().units().contains(foe->id())) << log_text();
        EXPECT_EQ(bites() - before, c.bites) << log_text();
    }
    shot("pack_rat_bites");
}

} // namespace
} // namespace test
