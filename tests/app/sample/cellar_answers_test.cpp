// Answers to a blow in the lighthouse cellars: a tide crab pinches back at Mira when she strikes it, and her Second
// Wind gives her back some hit points, now and then, when a blow brings her into a pinch. FOLGRIN_SHOTS keeps a
// picture of each.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/hud/cockpit.h"
#include "platform/os/code_page.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t tide_crab = 102;

class CellarAnswers : public cellars_fixture_t {
protected:
    CellarAnswers() : cellars_fixture_t("cellar_answers") {}

    [[nodiscard]] static std::string log_text() {
        std::u16string text;
        battle::scene_hooks().cockpit(scene())->write_log(text);
        return os::to_utf8(text);
    }
};

TEST_F(CellarAnswers, ATideCrabOftenPinchesBackAtMiraWhenSheStrikesIt) {
    go_down();
    const auto crab = add_unit_at(tide_crab, south_of_mira());
    ASSERT_TRUE(crab);
    // The counters that the crab plays, told apart from its own turns: an answer is a use announced by its user.
    std::vector<gameid::UNIT_ID> counters;
    auto& services = battle::turn::npc_phase_services();
    const auto act = services.npc_act;
    services.npc_act = [&](battle::act::order_list_t& orders, battle::unit::unit_t& unit,
                           battle::logic::level_result_ctx_t& request, bool facing_changed) {
        if (request.caller_value == battle::logic::reaction_kind::counterattack && request.named_line == 1) {
            counters.push_back(unit.id());
        }
        act(orders, unit, request, facing_changed);
    };
    foe_fight_t fight(crab);
    // Half of the blows are answered; the crab is kept standing until one is.
    while (counters.empty() && fight.goes_on(12)) {
        crab->set_hp(40, false);
        ASSERT_TRUE(fight.strike(*game));
    }
    services.npc_act = act;
    shot("pinched_back");
    EXPECT_THAT(counters, testing::Contains(crab->id()));
    EXPECT_TRUE(fight.struck_back) << "the answer hurt Mira";
}

// Her Second Wind answers a pinch only now and then, so she is brought into one bite after bite until it does.
TEST_F(CellarAnswers, MirasSecondWindLiftsHerOutOfThePinchThatARatsBiteBroughtHer) {
    go_down();
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const auto player = mira();
    const double pinch = 0.2 * player->max_hp();
    constexpr int bites = 8;
    for (int bite = 0; bite < bites && log_text().find("answers at once!") == std::string::npos; ++bite) {
        rat->set_hp(40, false);
        // Just above her pinch (a fifth of her hit points): the rat's bite on its turn takes her into it.
        player->set_hp(std::floor(pinch) + 1.5, false);
        game->key("Return");
        wait_for_turn();
    }
    shot("second_wind");
    // The bite, then Mira's answer with her heal.
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.. takes [0-9]+ damage.*Mira.. answers at once!.*Mira.. "
                                                   "recovers 10 HP"));
    EXPECT_GT(player->hp(), pinch) << "the heal took her out of the pinch again";
}

} // namespace
} // namespace test
